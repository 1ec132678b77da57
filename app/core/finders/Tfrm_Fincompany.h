#pragma once

#include "app/core/finders/FinderWindow.h"

// The trader finder: traders of the mode found by the beginnings of their
// code, name, contact or address, or by area (an area lists its sub-areas'
// traders too). Modal; FindTrader makes, shows and frees it.
//
// Mode "1" lists customers, "0" suppliers, any other value every trader; the
// caption and the titles of the advance and balance columns follow it.
class Tfrm_Fincompany : public FinderWindow
{
    Q_OBJECT
public:
    explicit Tfrm_Fincompany(QWidget *parent = nullptr);
    ~Tfrm_Fincompany() override;

    // Set before the window is shown.
    QString Mode;

    QLineEdit *edtCode;
    QLineEdit *edtName;
    QLineEdit *edtContact;
    QLineEdit *edtAddress;
    QPushButton *btnFind;
    QPushButton *btnOk;
    QPushButton *btnCancel;

    // TRADERID of the current row; 0 when the list is empty.
    [[nodiscard]] int currentTrader() const;

    // Lists the traders of the mode that match the filled boxes.
    void search();
    // Lists the traders of the mode in the area of the tree item (its id)
    // and its sub-areas.
    void showArea(const class QTreeWidgetItem *item);

protected:
    void showEvent(QShowEvent *event) override;
    void searchChanged() override;

private:
    // The base statement with the mode's condition.
    [[nodiscard]] QString modeSelect() const;
    void confirm();
    bool m_prepared = false;
};
