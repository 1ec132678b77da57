#include "app/core/admin/Tfrm_sysoption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/core/admin/BillFormatModel.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/datamodule/AppContext.h"
#include "app/core/datamodule/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/WindowClassRegistry.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/ui/EnterMovesOn.h"

TARVO_REGISTER_WINDOW(Tfrm_sysoption)

namespace {

Tfrm_Base0003 &dm()
{
    return *appContext().dataModule();
}

// An option's value as the window reads it: "0" when the row is missing or
// NULL.
QString readOption(const QString &name)
{
    return dm().SelectValue(QStringLiteral("select DATAVALUE from BASESYSTEMINFO where upper(NAME)=upper(?)"), {name})
        .toString();
}

// Pick lists of the format grid as editable combo boxes.
class PickListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QStringList items = BillFormatModel::pickList(index.column());
        if (items.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems(items);
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor))
            box->setEditText(index.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor))
            model->setData(index, box->currentText());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }
};

QSpinBox *spinBox(QWidget *parent, int minimum, int maximum)
{
    auto *box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    return box;
}

} // namespace

Tfrm_sysoption::Tfrm_sysoption(QWidget *owner, int)
    : QWidget(owner), m_tabs(new QTabWidget(this)), m_formats(new BillFormatModel(this))
{
    setObjectName(QStringLiteral("frm_sysoption"));
    setWindowTitle(QStringLiteral("账套选项"));
    m_tabs->addTab(buildCompanyPage(), QStringLiteral("企业信息"));
    m_tabs->addTab(buildOptionsPage(), QStringLiteral("账套选项"));
    m_tabs->addTab(buildDecimalsPage(), QStringLiteral("小数选项"));
    m_tabs->addTab(buildBackupPage(), QStringLiteral("备份选项"));
    m_tabs->addTab(buildPeriodsPage(), QStringLiteral("账套期间"));
    m_tabs->addTab(buildFormatsPage(), QStringLiteral("单据格式"));
    m_tabs->addTab(buildWholeAmountsPage(), QStringLiteral("应收应付选项"));

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto *cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &Tfrm_sysoption::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &Tfrm_sysoption::cancel);
    ui::EnterMovesOn::install(this);
}

Tfrm_sysoption::~Tfrm_sysoption() = default;

QWidget *Tfrm_sysoption::buildCompanyPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout;
    // Label, option name, shown from the login record (and not editable).
    struct Box
    {
        const char16_t *label;
        const char *name;
        bool fromLogin;
    };
    static const Box boxes[] = {
        {u"账套代码", "AccSetName", true},   {u"账套名称", "zdName", false},    {u"数据文件", "Datapath", true},
        {u"服务器", "serverName", true},     {u"公司名称", "CompanyName", false}, {u"机构代码", "CorpStructCode", false},
        {u"法人代表", "LegalMan", false},    {u"开户银行", "Bank", false},        {u"银行账号", "BankNo", false},
        {u"公司地址", "Address", false},     {u"电    话", "tel", false},         {u"传    真", "Fax", false},
        {u"邮政编码", "Zip", false},         {u"纳税账号", "TaxNo", false},
    };
    QHash<QString, QWidget *> byName;
    for (const Box &b : boxes) {
        auto *edit = new QLineEdit(page);
        edit->setObjectName(QStringLiteral("edt") + QLatin1String(b.name));
        edit->setEnabled(!b.fromLogin);
        form->addRow(QString::fromUtf16(b.label), edit);
        byName.insert(QLatin1String(b.name), edit);
    }
    // Written in this order.
    for (const char *name : {"AccSetName", "CompanyName", "serverName", "CorpStructCode", "LegalMan", "Bank", "BankNo",
                             "Address", "tel", "Fax", "Datapath", "Zip", "TaxNo", "zdName"}) {
        const QString n = QLatin1String(name);
        const bool fromLogin = !byName.value(n)->isEnabled();
        m_company << Field{n, byName.value(n), Field::Text, fromLogin};
    }
    m_apply = new QPushButton(QStringLiteral("应用"), page);
    m_apply->setObjectName(QStringLiteral("btnApply"));
    m_companyCancel = new QPushButton(QStringLiteral("取消"), page);
    m_companyCancel->setObjectName(QStringLiteral("btnCompanyCancel"));
    connect(m_apply, &QPushButton::clicked, this, &Tfrm_sysoption::applyCompany);
    connect(m_companyCancel, &QPushButton::clicked, this, &Tfrm_sysoption::reloadCompany);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(m_companyCancel);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addStretch();
    return page;
}

QWidget *Tfrm_sysoption::buildOptionsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    QHash<QString, Field> byName;
    auto check = [&](const char *name, const char16_t *caption, Field::Kind kind) {
        auto *box = new QCheckBox(QString::fromUtf16(caption), page);
        box->setObjectName(QStringLiteral("chk") + QLatin1String(name));
        layout->addWidget(box);
        byName.insert(QLatin1String(name), Field{QLatin1String(name), box, kind});
        return box;
    };
    auto row = [&](const char *name, const char16_t *before, QWidget *control, const char16_t *after, Field::Kind kind) {
        control->setObjectName(QStringLiteral("edt") + QLatin1String(name));
        auto *line = new QHBoxLayout;
        line->addWidget(new QLabel(QString::fromUtf16(before), page));
        line->addWidget(control);
        if (after)
            line->addWidget(new QLabel(QString::fromUtf16(after), page));
        line->addStretch();
        layout->addLayout(line);
        byName.insert(QLatin1String(name), Field{QLatin1String(name), control, kind});
        return line;
    };
    check("CheckorIsSame", u"制单与审核可以是同一人", Field::FlagOne);
    check("NegCloseOff", u"期末允许负库存结账", Field::FlagOne)->hide();
    check("ZeroOnhand", u"允许零库存或负库存出库", Field::FlagOne);
    check("PrintAfterCheck", u"核准之后才可以打印单据", Field::FlagOne);
    check("SalOnlyOrder", u"销售出货只可从销售订单中选择", Field::FlagNonZero);
    check("PurOnlyOrder", u"采购进货只可从采购订购单中选择", Field::FlagNonZero);
    check("NotAllowSalPirce", u"销售出货不允许手工录入单价", Field::FlagNonZero);
    check("NotAllowPurPirce", u"采购进货不允许手工录入单价", Field::FlagNonZero);
    check("isAllowSprice", u"货品资料中允许指定参考销售价", Field::FlagNonZero);
    check("NotAllowDateModify", u"单据日期不允许修改", Field::FlagNonZero);
    check("NotAllowModiCode", u"单据编号不允许修改", Field::FlagNonZero);

    m_priceTrack = new QComboBox(page);
    m_priceTrack->addItems({QStringLiteral("报价单单价==>>最近成交单价==>>参考单价"),
                            QStringLiteral("报价单单价==>>参考单价"), QStringLiteral("最新销价=最新进价*百分比系数")});
    row("PriceTrack", u"价格跟踪方式", m_priceTrack, nullptr, Field::Index);
    row("PriceCoefficient", u"百分比系数", new QLineEdit(page), u"%", Field::Text);
    row("StartNum", u"显示最近的", spinBox(page, 1, 100000), u"条单据", Field::Number);
    auto *rate = new QLineEdit(page);
    QHBoxLayout *rateLine = row("Rate", u"进货单位数量=销售单位数量Ｘ关系比率", rate, nullptr, Field::Text);
    for (int i = 0; i < rateLine->count(); ++i) {
        if (QWidget *w = rateLine->itemAt(i)->widget())
            w->hide();
    }
    row("MaxLogCount", u"保留最近", spinBox(page, 1, 100), u"天日誌", Field::Number);
    row("DetailRecordNum", u"最大单据明细记录数为：", spinBox(page, 0, 500), u"（记录数为0表示不限制）",
        Field::Number);
    layout->addStretch();

    // Written in this order.
    for (const char *name : {"CheckorIsSame", "NegCloseOff", "ZeroOnhand", "PriceTrack", "StartNum", "Rate",
                             "MaxLogCount", "SalOnlyOrder", "PurOnlyOrder", "PrintAfterCheck", "PriceCoefficient",
                             "NotAllowPurPirce", "NotAllowSalPirce", "isAllowSprice", "NotAllowDateModify",
                             "DetailRecordNum", "NotAllowModiCode"})
        m_options << byName.value(QLatin1String(name));
    return page;
}

QWidget *Tfrm_sysoption::buildDecimalsPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    static const struct
    {
        const char *name;
        const char16_t *label;
    } boxes[] = {{"QtyDecimal", u"数量小数位"}, {"PriceDecimal", u"单价小数位"},
                 {"AmountDecimal", u"金额小数位"}, {"RateDecimal", u"比率小数位"}};
    for (const auto &b : boxes) {
        QSpinBox *box = spinBox(page, 0, 6);
        box->setObjectName(QStringLiteral("edt") + QLatin1String(b.name));
        form->addRow(QString::fromUtf16(b.label), box);
        m_decimals << Field{QLatin1String(b.name), box, Field::Number};
    }
    return page;
}

QWidget *Tfrm_sysoption::buildBackupPage()
{
    auto *page = new QWidget(this);
    auto *box = new QComboBox(page);
    box->setObjectName(QStringLiteral("cbBackupMode"));
    box->addItems({QStringLiteral("程序退出时提醒用户备份"), QStringLiteral("由用户自行备份")});
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("备份方式"), box);
    m_backup << Field{QStringLiteral("BackupMode"), box, Field::Index};
    return page;
}

QWidget *Tfrm_sysoption::buildPeriodsPage()
{
    auto *page = new QWidget(this);
    auto *year = new QLineEdit(page);
    auto *month = new QLineEdit(page);
    year->setObjectName(QStringLiteral("edtPosYear"));
    month->setObjectName(QStringLiteral("edtPosMonth"));
    year->setEnabled(false);
    month->setEnabled(false);
    m_posYear = year;
    m_posMonth = month;
    m_periods = new QTableWidget(0, 3, page);
    m_periods->setHorizontalHeaderLabels({QStringLiteral("月份"), QStringLiteral("开始日期"), QStringLiteral("结束日期")});
    m_periods->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_periods->verticalHeader()->hide();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("当前年份"), year);
    form->addRow(QStringLiteral("当前月份"), month);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(m_periods);
    return page;
}

QWidget *Tfrm_sysoption::buildFormatsPage()
{
    auto *page = new QWidget(this);
    m_formatGrid = new QTableView(page);
    m_formatGrid->setObjectName(QStringLiteral("gridBillFormat"));
    m_formatGrid->setModel(m_formats);
    m_formatGrid->setItemDelegate(new PickListDelegate(m_formatGrid));
    m_formatGrid->setColumnHidden(BillFormatModel::Separator, true);
    m_formatGrid->verticalHeader()->hide();
    m_formatGrid->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_formatGrid);
    return page;
}

QWidget *Tfrm_sysoption::buildWholeAmountsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    static const struct
    {
        const char *name;
        const char16_t *caption;
    } boxes[] = {
        {"isIntSalCh", u"销售出货单据合计金额取整"},   {"isIntSalTH", u"销售退货单据合计金额取整"},
        {"isIntPurJh", u"采购货单据合计金额取整"},     {"isIntPurTh", u"采购退货单据合计金额取整"},
        {"isIntRecOut", u"接外加工送货单据合计金额取整"}, {"isIntRecOutt", u"接外加工退货单据合计金额取整"},
        {"isIntSenIn", u"外发加工收货单据合计金额取整"}, {"isIntSenInt", u"外发加工退货单据合计金额取整"},
    };
    for (const auto &b : boxes) {
        auto *box = new QCheckBox(QString::fromUtf16(b.caption), page);
        box->setObjectName(QStringLiteral("chk") + QLatin1String(b.name));
        layout->addWidget(box);
        m_wholeAmounts << Field{QLatin1String(b.name), box, Field::FlagOne};
    }
    layout->addStretch();
    return page;
}

void Tfrm_sysoption::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        m_tabs->setCurrentIndex(0);
        loadAll();
    }
}

void Tfrm_sysoption::loadAll()
{
    m_loaded = true;
    int tab = 0;
    try {
        for (; tab < TabCount; ++tab)
            m_tabLoaded[tab] = loadTab(tab);
    } catch (const db::DbError &e) {
        // The tabs from the failing one on stay unloaded.
        for (int rest = tab; rest < TabCount; ++rest)
            m_tabLoaded[rest] = false;
        Tfrm_Base0003::ShowDbError(e);
    }
    for (int t = 0; t < TabCount; ++t)
        m_tabs->widget(t)->setEnabled(m_tabLoaded[t]);
}

bool Tfrm_sysoption::loadTab(int tab)
{
    switch (tab) {
    case CompanyTab: loadCompany(); return true;
    case OptionsTab: return loadFields(m_options);
    case DecimalsTab: return loadFields(m_decimals);
    case BackupTab: return loadFields(m_backup);
    case PeriodsTab: loadPeriods(); return true;
    case FormatsTab: m_formats->load(dm()); return true;
    case WholeAmountsTab: return loadFields(m_wholeAmounts);
    default: return false;
    }
}

bool Tfrm_sysoption::tabLoaded(int tab) const
{
    return tab >= 0 && tab < TabCount && m_tabLoaded[tab];
}

void Tfrm_sysoption::reloadCompany()
{
    try {
        loadCompany();
    } catch (const db::DbError &e) {
        Tfrm_Base0003::ShowDbError(e);
    }
}

void Tfrm_sysoption::loadCompany()
{
    const TLogInfo &info = appContext().logInfo();
    for (const Field &f : std::as_const(m_company)) {
        auto *edit = static_cast<QLineEdit *>(f.control);
        if (f.name == QLatin1String("AccSetName"))
            edit->setText(info.ZdCode);
        else if (f.name == QLatin1String("Datapath"))
            edit->setText(info.DataPath);
        else if (f.name == QLatin1String("serverName"))
            edit->setText(info.ServerName);
    }
    QList<Field> stored;
    for (const Field &f : std::as_const(m_company)) {
        if (!f.fromLogin)
            stored << f;
    }
    loadFields(stored);
}

bool Tfrm_sysoption::loadFields(const QList<Field> &fields)
{
    for (const Field &f : fields) {
        const QString value = readOption(f.name);
        switch (f.kind) {
        case Field::Text:
            static_cast<QLineEdit *>(f.control)->setText(value);
            break;
        case Field::FlagOne:
            static_cast<QCheckBox *>(f.control)->setChecked(value.trimmed() == QLatin1String("1"));
            break;
        case Field::FlagNonZero:
            static_cast<QCheckBox *>(f.control)->setChecked(!value.isEmpty() && !value.startsWith(QLatin1Char('0')));
            break;
        case Field::Number:
            static_cast<QSpinBox *>(f.control)->setValue(value.trimmed().toInt());
            break;
        case Field::Index: {
            bool ok = false;
            const int index = value.trimmed().toInt(&ok);
            if (!ok) {
                AppMessageBox(QStringLiteral("'%1' is not a valid integer value").arg(value), {},
                              ui::DialogService::OkOnly, ui::DialogService::Icon::Error);
                return false;
            }
            static_cast<QComboBox *>(f.control)->setCurrentIndex(index);
            break;
        }
        }
    }
    return true;
}

void Tfrm_sysoption::loadPeriods()
{
    const QString year = readOption(QStringLiteral("posYear"));
    const QString month = readOption(QStringLiteral("posMonth"));
    static_cast<QLineEdit *>(m_posYear)->setText(year);
    static_cast<QLineEdit *>(m_posMonth)->setText(month);
    m_periods->setRowCount(0);
    const QDate first(year.toInt(), month.toInt(), 1);
    if (!first.isValid())
        return;
    dm().RunListSQL(QStringLiteral("execute procedure FIN_FUN0016 ?"), {first});
    db::Transaction &tr = dm().tsZDmanager();
    tr.start();
    try {
        db::Statement st(tr, QStringLiteral("select MONTHID, SDATE, EDATE from FIN_CYCLE where YEARID=? order by MONTHID"));
        st.bind(0, first.year()).execute();
        while (st.fetch()) {
            const int row = m_periods->rowCount();
            m_periods->insertRow(row);
            m_periods->setItem(row, 0, new QTableWidgetItem(st.value(0).toString()));
            m_periods->setItem(row, 1, new QTableWidgetItem(st.value(1).toDate().toString(QStringLiteral("yyyy-MM-dd"))));
            m_periods->setItem(row, 2, new QTableWidgetItem(st.value(2).toDate().toString(QStringLiteral("yyyy-MM-dd"))));
        }
        tr.commit();
    } catch (const db::DbError &) {
        if (tr.isActive())
            tr.rollback();
        throw;
    }
}

bool Tfrm_sysoption::writeFields(const QList<Field> &fields)
{
    db::Transaction &tr = dm().trSpeedWrite();
    tr.start();
    try {
        db::Statement st(tr, QStringLiteral("update BASESYSTEMINFO set DATAVALUE=? where upper(NAME)=upper(?)"));
        for (const Field &f : fields) {
            QString value;
            switch (f.kind) {
            case Field::Text: value = static_cast<QLineEdit *>(f.control)->text(); break;
            case Field::FlagOne:
            case Field::FlagNonZero:
                value = static_cast<QCheckBox *>(f.control)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
                break;
            case Field::Number: value = QString::number(static_cast<QSpinBox *>(f.control)->value()); break;
            case Field::Index: value = QString::number(static_cast<QComboBox *>(f.control)->currentIndex()); break;
            }
            st.bind(0, value).bind(1, f.name).execute();
        }
        tr.commit();
    } catch (const db::DbError &e) {
        if (tr.isActive())
            tr.rollback();
        Tfrm_Base0003::ShowDbError(e);
        return false;
    }
    return true;
}

bool Tfrm_sysoption::applyCompany()
{
    auto edit = [this](const char *name) { return optionControl(QLatin1String(name)); };
    if (CheckRequiredEdits({QStringLiteral("账套代码"), QStringLiteral("数据文件"), QStringLiteral("公司名称"),
                            QStringLiteral("账套名称")},
                           {edit("AccSetName"), edit("Datapath"), edit("CompanyName"), edit("zdName")})
        != 1)
        return false;
    auto text = [&](const char *name) { return static_cast<QLineEdit *>(edit(name))->text(); };
    try {
        dm().RunListSQL(QStringLiteral("update TBL_ZD set ZDNAME=?, DATAPATH=? where upper(CODE)=upper(?)"),
                        {text("zdName"), text("Datapath"), text("AccSetName")});
    } catch (const db::DbError &e) {
        Tfrm_Base0003::ShowDbError(e);
        return false;
    }
    return writeFields(m_company);
}

bool Tfrm_sysoption::applyDecimals()
{
    const bool written = writeFields(m_decimals);
    // The login record follows what the database holds, written or not.
    TLogInfo &info = appContext().logInfo();
    try {
        info.QtyDecimal = dm().ReadOption(QStringLiteral("QtyDecimal")).toInt();
        info.PriceDecimal = dm().ReadOption(QStringLiteral("PriceDecimal")).toInt();
        info.AmountDecimal = dm().ReadOption(QStringLiteral("AmountDecimal")).toInt();
        info.RateDecimal = dm().ReadOption(QStringLiteral("RateDecimal")).toInt();
    } catch (const db::DbError &e) {
        Tfrm_Base0003::ShowDbError(e);
        return false;
    }
    return written;
}

bool Tfrm_sysoption::applyFormats()
{
    try {
        m_formats->save(dm());
    } catch (const db::DbError &e) {
        Tfrm_Base0003::ShowDbError(e);
        return false;
    }
    return true;
}

void Tfrm_sysoption::confirm()
{
    // Moving off the cell being edited takes its text into the model.
    m_formatGrid->setCurrentIndex(QModelIndex());
    if (tabLoaded(CompanyTab) && !applyCompany())
        return;
    bool written = true;
    if (tabLoaded(OptionsTab))
        written = writeFields(m_options) && written;
    if (tabLoaded(DecimalsTab))
        written = applyDecimals() && written;
    if (tabLoaded(BackupTab))
        written = writeFields(m_backup) && written;
    if (tabLoaded(FormatsTab))
        written = applyFormats() && written;
    if (tabLoaded(WholeAmountsTab))
        written = writeFields(m_wholeAmounts) && written;
    // A refused group keeps the window open with what was typed.
    if (written)
        closeWindow();
}

void Tfrm_sysoption::cancel()
{
    m_formats->revert();
    closeWindow();
}

QWidget *Tfrm_sysoption::optionControl(const QString &name) const
{
    for (const QList<Field> *group : {&m_company, &m_options, &m_decimals, &m_backup, &m_wholeAmounts}) {
        for (const Field &f : *group) {
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return f.control;
        }
    }
    return nullptr;
}

void Tfrm_sysoption::closeWindow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}
