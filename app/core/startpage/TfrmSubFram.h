#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

#include "app/core/kit/OpenerHooks.h"

class QLabel;
class QToolButton;
class TASPageControl;
struct StartEntry;

// The start page "操作导航": the program's main functions as picture tiles
// and link lists, one page per business area. Every entry runs an entry of
// the main menu, so rights and window opening stay with the windows; a few
// open an add dialog.
//
// Pictures come from the program folder: the tiles from "StartPage", the
// banner from "inifile\login.jpg" when present. The service-contact text is
// the value message of section service of "inifile\Connect.Ini" when not
// empty; the maker's web site is the value WebSite of section Service of
// "inifile\StartPage.ini". Texts read from files are shown as plain text.
class TfrmSubFram : public QWidget, public OperatorWindow
{
    Q_OBJECT
public:
    TfrmSubFram(QWidget *owner, int id);
    ~TfrmSubFram() override;

    [[nodiscard]] TASPageControl *pageControl() const { return m_pages; }
    [[nodiscard]] QLabel *banner() const { return m_banner; }
    [[nodiscard]] QLabel *serviceText() const { return m_service; }

    // With CompanyKind "2" the tile "采购计划单" is captioned "采购订购单"; it
    // still runs the same menu entry.
    void ApplyCompanyKind(const QString &companyKind);

    // Replaces how the dialog entries open their add dialog (by default
    // ShowAddDialog in insert mode with the entry's caption); null restores it.
    using AddDialogHandler = std::function<void(const QString &dialogClass, const QString &caption)>;
    static void setAddDialogHandler(AddDialogHandler handler);

    // The dialog entries follow the add rights of the operator logged in.
    void operatorChanged() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeBanner();
    QWidget *makePage(int pageIndex);
    QWidget *makeTile(const StartEntry &entry, QWidget *parent);
    QToolButton *makeLink(const QString &caption, QWidget *parent, const std::function<void()> &run);
    void runEntry(const StartEntry &entry);
    void runMenu(const QString &key);
    void openWebSite();
    // addRights keeps the answers for the entries' modules, read once.
    [[nodiscard]] bool canRun(const StartEntry &entry, QHash<const char16_t *, bool> &addRights) const;
    // Enables each tile and link whose entry the program can run.
    void showEntryStates();

    struct EntryWidgets
    {
        const StartEntry *entry;
        QList<QWidget *> widgets;
    };
    QList<EntryWidgets> m_entries;
    bool m_followed = false;

    TASPageControl *m_pages = nullptr;
    QLabel *m_banner = nullptr;
    QLabel *m_service = nullptr;
    bool m_shown = false;
};
