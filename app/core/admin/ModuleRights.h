#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <stdexcept>

class QAction;
class Tfrm_Base0003;

// The rights of one holder on one module: the eleven flags of a BAS_RIGHT
// row, each granted only when it is 1 (NULL and 0 deny).
//
// Only the logged-in operator's own rows (RIGHTID 1) take effect; group rows
// are kept and edited but grant nothing by themselves.
class ModuleRights
{
public:
    enum Flag { Add, Edit, Find, Save, Delete, Check, Uncheck, Print, PrintSet, Export, Set };
    static constexpr int FlagCount = 11;
    // Holder kinds of BAS_RIGHT.RIGHTID.
    enum Holder { Operator = 1, Group = 2 };

    [[nodiscard]] bool has(Flag flag) const { return m_flags[flag]; }
    void set(Flag flag, bool granted) { m_flags[flag] = granted; }
    void setAll(bool granted) { m_flags.fill(granted); }
    [[nodiscard]] bool anyGranted() const;
    friend bool operator==(const ModuleRights &, const ModuleRights &) = default;

    // The column of the flag ("ACT_ADD") and its title in the rights grid
    // ("增加").
    [[nodiscard]] static QString columnName(Flag flag);
    [[nodiscard]] static QString gridTitle(Flag flag);
    // The captions of the window actions the flag governs ("打印" and
    // "打印预览" for Print; "报表管理" for PrintSet).
    [[nodiscard]] static QStringList actionCaptions(Flag flag);
    // "你没有权限访问该功能模块，请与系统管理员联系！"
    [[nodiscard]] static QString refusalText();

    // BAS_MODNAME.MODID of a module code (IDMark); 0 when there is none.
    static int moduleId(Tfrm_Base0003 &dm, int moduleCode);
    // The operator's own row for the module code; nullopt when there is no
    // row. Reads in trSpeedRead, which is ended (rolled back) in every case.
    static std::optional<ModuleRights> read(Tfrm_Base0003 &dm, int opId, int moduleCode);
    // The rights check of a window: the operator's rights on the module, or
    // RightsRefused when he has no row or no flag set.
    static ModuleRights check(Tfrm_Base0003 &dm, int opId, int moduleCode);

    // Hides and disables every action whose flag is denied. Actions are
    // matched by caption, without "&" mnemonics and trailing dots.
    void apply(const QList<QAction *> &actions) const;

private:
    std::array<bool, FlagCount> m_flags{};
};

// A window refused by the rights check; what() is the refusal text in UTF-8.
class RightsRefused : public std::runtime_error
{
public:
    RightsRefused();
};
