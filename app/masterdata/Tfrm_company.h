#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"
#include "platform/db/Value.h"

class QLineEdit;
class QMenu;
class QSplitter;
class QTreeWidget;

// The trader list, customers (id 1) or suppliers (id 2): the traders of
// the kind with their area, type and department names and balances, the
// area tree on a folded left pane (a node lists the traders of its area and
// of the areas below it), the quick searches "名称速查：" and "编码速查："
// over the rows loaded, mail and SMS to the traders ("邮件与短信▼") and,
// on a folded pane below, the contact records of the current trader. "查找"
// loads customers and suppliers alike for the condition filter.
class Tfrm_company : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    Tfrm_company(QWidget *owner, int id);

    [[nodiscard]] int traderMode() const { return m_mode; }

    void InitWindow() override;
    void act_findExecute() override;
    void act_refExecute() override;

    // The area tree: filled again, and a click on its current node.
    void fillAreaTree();
    void areaClicked();
    void quickSearch(QLineEdit *edit);

    void act_mailExecute();
    void act_mailAllExecute();
    void act_quoteExecute();
    void act_smsExecute();
    void act_smsAllExecute();

    void act_addLinkExecute();
    void act_editLinkExecute();
    void act_deleteLinkExecute();
    void act_findLinkExecute();

    QTreeWidget *tvArea;
    QLineEdit *edtName;
    QLineEdit *edtCode;
    QPushButton *btnMessages; // "邮件与短信▼"
    QMenu *messageMenu;
    QAction *act_mail, *act_mailAll, *act_quote, *act_sms, *act_smsAll;
    QAction *act_addLink, *act_editLink, *act_deleteLink, *act_findLink;
    QSplitter *areaSplitter;
    QSplitter *linkSplitter;
    db::DataSet *qryLinkRec;
    grid::DataGrid *gridLinkRec;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildPanes();
    void buildLinkPane();
    // Opens the list on the select with its named values.
    void reopen(const QString &select, const QList<std::pair<QString, db::Value>> &values);
    // The contact records of the current trader.
    void followTrader();
    [[nodiscard]] bool hasTrader() const;
    void showLinkDialog(int mode);

    int m_mode;
    db::Value m_shownTrader;
    bool m_followed = false;
};
