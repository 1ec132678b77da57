/*
 * A batch goods dialog on Tfrm_baseabcAddtion that stores a run of goods whose codes are prefix +
 * number + suffix, with the number counting up from the body. The base binds the BAS_WAREINF
 * editors for the shared fields, while the four Own rows and the colour option are widgets of this
 * class. saveCloseClick first calls readyToRun to check the inputs. run then posts the edited
 * record as the first goods and inserts the rest with new keys in the same transaction. On
 * success, SavedRows is told each stored key. On a DbError, the record's edits are dropped and the
 * code that failed is reported.
 */
#include "app/masterdata/Tfrm_WareinfoMany.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <climits>
#include <optional>

#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/SavedRows.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/AddGoodsType.h"
#include "app/masterdata/DuplicateCode.h"
#include "app/masterdata/SetWhenNull.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/ui/LookupComboBox.h"

TARVO_REGISTER_WINDOW(Tfrm_WareinfoMany)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
// Own rows bind no field; the constructor fills them with its own line edits through placeEditor.
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {.label = u"料号前缀", .kind = Kind::Own},
    {.label = u"料号主体", .kind = Kind::Own},
    {.label = u"料号后缀", .kind = Kind::Own},
    {.label = u"料号个数", .kind = Kind::Own},
    {.label = u"货品名称", .field = u"NAME", .maxLength = 64},
    {.label = u"货品类别", .field = u"GDTYPEID", .kind = Kind::Lookup,
     .lookupSql = u"select GDTYPEID, NAME as \"类别名称\", CODE as \"助记码\" from BAS_WARETYPE order by code"},
    {.label = u"单位", .field = u"UNITID", .kind = Kind::Lookup, .lookupSql = u"select UNITID, NAME from BAS_UNIT",
     .addDialog = u"Tfrm_BasUnitAddtion", .addCaption = u"计量单位"},
    {.label = u"单位含数", .field = u"PERNUM", .kind = Kind::Number},
    {.label = u"规格型号", .field = u"SPECS", .maxLength = 64},
    {.label = u"成本核算", .field = u"COSTTYPE", .kind = Kind::Lookup,
     .lookupSql = u"select ID, NAME from BAS_DATALIB where KIND=106 and ID in (1, 3)"},
    {.label = u"颜色", .field = u"COLOR", .maxLength = 64},
};
// The select with 1<>1 returns no rows and serves only for the table's columns.
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{u"BAS_WAREINF", u"GOODSID", kFields,
                                                  u"select * from bas_wareinf where 1<>1"};

// A whole number typed into a control; nullopt for any other text.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    // For example, " 12 " gives 12, while "1.5" and "" give nullopt. A leading minus is accepted
    // here, and readyToRun rejects it for the body.
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

Tfrm_WareinfoMany::Tfrm_WareinfoMany(QWidget *owner, int)
    : Tfrm_baseabcAddtion(owner, kDialog), edtPrefix(new QLineEdit), edtBody(new QLineEdit), edtSuffix(new QLineEdit),
      edtCount(new QLineEdit(QStringLiteral("0"))), chkColor(new QCheckBox(QStringLiteral("料号颜色取料号主体值的后"))),
      spnDigits(new QSpinBox)
{
    setObjectName(QStringLiteral("frm_WareinfoMany"));
    placeEditor(u"料号前缀", edtPrefix);
    placeEditor(u"料号主体", edtBody);
    placeEditor(u"料号后缀", edtSuffix);
    placeEditor(u"料号个数", edtCount);
    // Any int is allowed. Run treats 0 or less as no colour, and the default is 3 digits.
    spnDigits->setRange(INT_MIN, INT_MAX);
    spnDigits->setValue(3);
    auto *colourRow = new QWidget;
    auto *colourLayout = new QHBoxLayout(colourRow);
    colourLayout->setContentsMargins(0, 0, 0, 0);
    colourLayout->addWidget(chkColor);
    colourLayout->addWidget(spnDigits);
    colourLayout->addWidget(new QLabel(QStringLiteral("位值")));
    colourLayout->addStretch();
    auto *note = new QLabel(QStringLiteral("完整的料号=料号前缀+料号主体+料号后缀。其中料号前缀或者料号后缀可以的为空。"
                                           "料号主体必定为数字，且一定要填写"));
    note->setWordWrap(true);
    // The colour option and the note go in as form rows 4 and 5.
    form()->insertRow(4, colourRow);
    form()->insertRow(5, note);
    setTabOrder(edtCount, chkColor);
    setTabOrder(chkColor, spnDigits);
    setTabOrder(spnDigits, editor(u"NAME"));

    auto *costs = editor<ui::LookupComboBox>(u"COSTTYPE");
    // All four buttons of the cost type lookup are hidden, so it can only be picked from.
    for (QPushButton *b : {costs->addButton(), costs->editButton(), costs->findButton(), costs->clearButton()})
        b->hide();
    onCommand(editor<ui::LookupComboBox>(u"GDTYPEID"), &ui::LookupComboBox::addRequested,
              [this] { addToLookup(u"GDTYPEID", &AddGoodsType); });
    // These buttons are hidden because the dialog stores one run and then closes.
    for (QPushButton *b : {btnPrior, btnNext, btnSaveNew})
        b->hide();
}

void Tfrm_WareinfoMany::CloseDialog()
{
    // Nothing is offered for saving: a run has saved what it could.
    unbindHooks();
    // Hooks are unbound before the data set is released.
    bindDataSet(nullptr);
}

bool Tfrm_WareinfoMany::readyToRun()
{
    db::DataSet &ds = *dsMaster();
    // Every input is checked before the first goods is stored: a run is
    // stored whole or not at all.
    if (!wholeNumber(edtBody->text()) || edtBody->text().trimmed().startsWith(QLatin1Char('-'))) {
        TryFocus(edtBody);
        AppMessageBox(QStringLiteral("料号主体必定为数字，且一定要填写！"));
        return false;
    }
    if (!wholeNumber(edtCount->text())) {
        TryFocus(edtCount);
        AppMessageBox(QStringLiteral("料号个数必须是整数！"));
        return false;
    }
    // The first goods gets its key before the duplicate check, so the check can pass that key in
    // with each code.
    if (ds.isNull(u"GOODSID"))
        ds.setValue(u"GOODSID", appContext().dataModule()->GetNewKey(QString(), QStringLiteral("BAS_WAREINF")));
    const DuplicateCode duplicates(u"BAS_WAREINF", u"CODE", u"GOODSID", {}, {}, false);
    const QStringList codes = runCodes();
    for (const QString &code : codes) {
        if (duplicates.found(code, ds.value(u"GOODSID"))) {
            TryFocus(edtBody);
            // The first code gets its own message. Later codes are named, since a different body
            // or count can avoid them.
            AppMessageBox(code == codes.first() ? QStringLiteral("料号重复,请您重新输入料号主体！")
                                                : QStringLiteral("料号%1已经存在，请您重新输入料号主体或料号个数！").arg(code));
            return false;
        }
    }
    if (ds.isNull(u"COSTTYPE")) {
        AppMessageBox(QStringLiteral("成本算法不能为空"));
        TryFocus(editor(u"COSTTYPE"));
        return false;
    }
    if (ds.isNull(u"UNITID")) {
        AppMessageBox(QStringLiteral("单位不能为空!"));
        TryFocus(editor(u"UNITID"));
        return false;
    }
    // STATUS gets 0 when it was left null.
    SetWhenNull(ds, {{u"STATUS", 0}});
    return true;
}

void Tfrm_WareinfoMany::saveCloseClick()
{
    // Without an edit in progress, or with a failed check, nothing is stored.
    if (!isEditing() || !readyToRun())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CommandBoundary::run([this] { run(spnDigits->value()); });
    QApplication::restoreOverrideCursor();
    // The dialog closes after the run, whether or not it stored everything; a refusal has already
    // been reported.
    reject();
}

QStringList Tfrm_WareinfoMany::runCodes() const
{
    const QString prefix = edtPrefix->text().trimmed();
    const QString suffix = edtSuffix->text().trimmed();
    // For example, prefix A, body 100, suffix -X and count 3 give A100-X, A101-X and A102-X. A
    // count of 0 or 1 gives only the first code.
    QStringList codes{prefix + edtBody->text().trimmed() + suffix};
    qint64 number = wholeNumber(edtBody->text()).value_or(0);
    const qint64 count = wholeNumber(edtCount->text()).value_or(0);
    for (qint64 i = 1; i < count; ++i)
        codes << prefix + QString::number(++number) + suffix;
    return codes;
}

void Tfrm_WareinfoMany::run(int digits)
{
    db::DataSet &ds = *dsMaster();
    const QString body = edtBody->text().trimmed();
    // The last digits of a body (all of it when it is shorter).
    auto colourOf = [&](const QString &number) { return digits <= 0 ? QString() : number.right(digits); };
    const QStringList codes = runCodes();
    ds.setValue(u"CODE", codes.first());
    if (chkColor->isChecked())
        ds.setValue(u"COLOR", colourOf(body));

    qint64 number = *wholeNumber(body);
    // The shared values are read from the first record once and reused for every later insert.
    const db::Value values[] = {ds.value(u"NAME"),     ds.value(u"SPECS"),  ds.value(u"PERNUM"),
                                ds.value(u"COSTTYPE"), ds.value(u"UNITID"), ds.value(u"GDTYPEID")};
    // When the colour option is off, every later goods takes the colour editor's text.
    const QString colour = editor<QLineEdit>(u"COLOR")->text().trimmed();
    Tfrm_Base0003 &dm = *appContext().dataModule();
    // One transaction for the whole run.
    db::Transaction &tr = ds.transaction();
    // code always holds the code being written, so the error message names the one that failed.
    QString code = codes.first();
    SavedRowsNotice saved{QStringLiteral("BAS_WAREINF"), {QStringLiteral("GOODSID")}, {{ds.value(u"GOODSID")}}, &ds};
    try {
        tr.run([&] {
            // The first goods is the edited record. It is posted, and if it is cached it is
            // applied inside the transaction.
            ds.post();
            if (ds.cachedUpdates())
                ds.applyUpdates();
            for (qsizetype i = 1; i < codes.size(); ++i) {
                code = codes.at(i);
                ++number;
                const int key = dm.GetNewKey(QString(), QStringLiteral("BAS_WAREINF"));
                // Keys are collected as rows are inserted, but SavedRows is told only after tr.run
                // returns without error.
                saved.keys << QList<db::Value>{key};
                db::Statement insert(tr, QStringLiteral("insert into bas_wareinf (goodsid,code,name,specs,pernum,COSTTYPE,"
                                                        "unitid,GDTYPEID,color) values (?,?,?,?,?,?,?,?,?)"));
                const db::Value row[] = {key,       code,      values[0], values[1], values[2],
                                         values[3], values[4], values[5],
                                         chkColor->isChecked() ? colourOf(QString::number(number)) : colour};
                for (int c = 0; c < int(std::size(row)); ++c)
                    insert.bind(c, row[c]);
                insert.execute();
            }
        });
        // The list shows the goods of the run at once.
        SavedRows::tell(saved);
    } catch (const db::DbError &e) {
        // After a refusal the record's edit and any cached changes are dropped.
        if (ds.state() == db::DataSet::State::Edit || ds.state() == db::DataSet::State::Insert)
            ds.cancel();
        if (ds.cachedUpdates())
            ds.cancelUpdates();
        tellRefused(code, e);
    }
}

void Tfrm_WareinfoMany::tellRefused(const QString &code, const db::DbError &error)
{
    // The reason comes from DbErrorPresenter when it has a text for the error. Otherwise it is the
    // error text after its first colon.
    AppMessageBox(QStringLiteral("料号%1未能保存：%2").arg(code, DbErrorPresenter::text(error).value_or(error.textAfterFirstColon())),
                  {}, ui::DialogService::OkOnly, ui::DialogService::Icon::Error);
}
