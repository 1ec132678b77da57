#pragma once

#include <QMainWindow>

#include <array>

class QLabel;
class QMdiArea;

// The main window: the frame of the program, with the child windows of the
// account set, its menus and a status bar naming the account set and the
// operator.
class Tfrm_XD0001 : public QMainWindow
{
    Q_OBJECT
public:
    // Which menus show: at the start, while the account set is being
    // initialised or in use, after it was closed, and the items that opening
    // an account set again brings back.
    enum class MenuState { Design, Initialising, InUse, Closed, Reopened };

    explicit Tfrm_XD0001(QWidget *parent = nullptr);
    ~Tfrm_XD0001() override;

    [[nodiscard]] QMdiArea *mdiArea() const { return m_mdiArea; }

    // Status bar panels: 0 account set, 1 operator, 2 clock.
    void setStatusPanel(int index, const QString &text);
    [[nodiscard]] QString statusPanel(int index) const;

    void ApplyMenuState(MenuState state);
    // Renames every menu item captioned from.
    void RenameMenuItem(const QString &from, const QString &to);

    // Opens a child window of a registered class with the caption, or brings
    // the open child of that caption forward. Returns the window, nullptr
    // when none could be made.
    QWidget *OpenMDIChild(const QString &className, QWidget *owner, int id, const QString &caption);

private:
    QMdiArea *m_mdiArea;
    std::array<QLabel *, 3> m_panels{};
};
