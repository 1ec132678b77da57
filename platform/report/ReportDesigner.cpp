/*
 * Edits a report Template inside a dialog: a DesignerWidget canvas on the left and, on the right,
 * three tabs (item, band, page) that show the canvas's current selection, bands and page setup and
 * write changes back to it. Edits flow from a panel widget's signal to applyItemPanel, a band
 * lambda or applyPage, then to a DesignerWidget setter, whose changed signal sets m_modified and
 * refills the item panel through showSelection. m_filling is the shared guard: it is true while
 * code fills widgets, so their change signals do not push half-filled values back into the canvas.
 * save validates the template with TemplateFormat, serializes it and passes the bytes to the
 * handler; done offers to save when the template was modified and a handler is set.
 */
#include "platform/report/ReportDesigner.h"

#include "platform/report/DesignerWidget.h"
#include "platform/report/ReportFunctions.h"
#include "platform/report/TemplateFormat.h"
#include "platform/ui/DialogService.h"

#include <QtCore/QFile>

#include <algorithm>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFontComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace report {

namespace {

// Builds a one-decimal spin box over [lo, hi]; it has no parent until it is placed in a layout.
QDoubleSpinBox *spin(double lo, double hi, double step = 0.5)
{
    auto *s = new QDoubleSpinBox;
    s->setRange(lo, hi);
    s->setSingleStep(step);
    s->setDecimals(1);
    return s;
}

using BandKey = DesignerWidget::BandKey;

// The fixed bands in the order the band list shows them; refreshBands adds group headers just
// before Detail and group footers just after it.
const QList<BandKey> kFixedBands = {{BandKey::Title},  {BandKey::PageHeader}, {BandKey::Detail},
                                    {BandKey::Summary}, {BandKey::PageFooter}};

struct Paper
{
    const char *name;
    double w, h;
};
// Row i of the paper combo box is kPapers[i], and "Custom" follows as the last row; the paper
// handler in buildPagePanel relies on this match.
constexpr Paper kPapers[] = {{"A4", 210, 297}, {"A5", 148, 210}, {"B5", 176, 250}, {"Letter", 215.9, 279.4}};

} // namespace

ReportDesigner::ReportDesigner(const Template &tmpl, const QStringList &fields, const QStringList &variables,
                               QWidget *parent)
    : QDialog(parent), m_designer(new DesignerWidget(this)), m_fields(fields)
{
    // The template's name is added after a dash only when it is non-empty.
    setWindowTitle(QStringLiteral("报表设计") + (tmpl.name.isEmpty() ? QString() : QStringLiteral(" - ") + tmpl.name));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(1100, 760);

    auto *bar = new QToolBar(this);
    const QList<QPair<QString, Item::Kind>> kinds = {
        {QStringLiteral("文本"), Item::Kind::Text},   {QStringLiteral("字段"), Item::Kind::Field},
        {QStringLiteral("表达式"), Item::Kind::Expression}, {QStringLiteral("直线"), Item::Kind::Line},
        {QStringLiteral("方框"), Item::Kind::Box}};
    // Each action's lambda gets its own copy of kind through an init-capture, because a structured
    // binding cannot be captured directly before C++20.
    for (const auto &[caption, kind] : kinds)
        bar->addAction(caption, this, [this, kind = kind] { addItemOfKind(kind); });
    bar->addAction(QStringLiteral("图片"), this, &ReportDesigner::addPicture);
    bar->addSeparator();
    bar->addAction(QStringLiteral("删除"), m_designer, &DesignerWidget::deleteSelected);
    bar->addSeparator();
    auto *zoom = new QComboBox(bar);
    zoom->addItems({QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%")});
    // Row 2 is "100%", so the zoom box starts at full size.
    zoom->setCurrentIndex(2);
    connect(zoom, &QComboBox::currentTextChanged, this,
            [this](const QString &t) { m_designer->setZoom(QString(t).remove(u'%').toDouble() / 100.0); });
    bar->addWidget(zoom);

    auto *tabs = new QTabWidget;
    auto *itemPanel = new QWidget;
    auto *bandPanel = new QWidget;
    auto *pagePanel = new QWidget;
    tabs->addTab(itemPanel, QStringLiteral("项目"));
    tabs->addTab(bandPanel, QStringLiteral("区域"));
    tabs->addTab(pagePanel, QStringLiteral("页面"));
    buildItemPanel(itemPanel);
    buildBandPanel(bandPanel);
    buildPagePanel(pagePanel);
    // The functions the program added are listed with their parameters and
    // what they do, so that the designer can use them.
    QString functions = QStringLiteral("\n函数：Sum Count Avg Min Max IIf FormatFloat FormatDateTime Trim Abs Str");
    // Functions are listed in name order, ignoring case; each becomes a line "Name(parameters)",
    // followed by a full-width colon and the description when there is one.
    QList<ReportFunction> added = ReportFunctions::all();
    std::sort(added.begin(), added.end(),
              [](const ReportFunction &a, const ReportFunction &b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
    for (const ReportFunction &f : added)
        functions += u'\n' + f.name + u'(' + f.parameters + u')' +
                     (f.description.isEmpty() ? QString() : QStringLiteral("：") + f.description);
    // The variable names are joined with "、". Plain text format keeps any markup-like characters
    // in the names from being read as rich text.
    auto *variableList = new QLabel(QStringLiteral("变量：") + variables.join(QStringLiteral("、")) + functions);
    variableList->setObjectName(QStringLiteral("functionList"));
    variableList->setTextFormat(Qt::PlainText);
    variableList->setWordWrap(true);

    auto *side = new QWidget;
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->addWidget(tabs, 1);
    sideLayout->addWidget(variableList);

    auto *split = new QSplitter;
    split->addWidget(m_designer);
    split->addWidget(side);
    // The canvas gets the extra width when the splitter grows.
    split->setStretchFactor(0, 1);

    auto *saveButton = new QPushButton(QStringLiteral("保存"));
    auto *closeButton = new QPushButton(QStringLiteral("关闭"));
    // The bool that save returns is ignored here; done is the caller that acts on it.
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    // The template is loaded before selectionChanged and changed are connected, so the load itself
    // does not reach showSelection or set m_modified.
    m_designer->setTemplate(tmpl);
    connect(m_designer, &DesignerWidget::selectionChanged, this, &ReportDesigner::showSelection);
    // While applyItemPanel pushes an item, m_filling is true, so the refill is skipped and the
    // widget being edited keeps its text.
    connect(m_designer, &DesignerWidget::changed, this, [this] {
        m_modified = true;
        if (!m_filling)
            showSelection();
    });
    refreshBands();
    showSelection();
    // Clears any flag set while the panels were filled, so an unedited template does not prompt
    // for saving on close.
    m_modified = false;
}

ReportDesigner::~ReportDesigner()
{
    // m_designer is a child, so it is destroyed after this body by QObject; blocking its signals
    // stops them from reaching handlers on a dialog that is already partly torn down.
    m_designer->blockSignals(true);
}

void ReportDesigner::setSaveHandler(std::function<bool(const QByteArray &)> handler)
{
    // The handler gets the serialized template; when it returns false, save fails, the template
    // stays modified and done keeps the dialog open.
    m_save = std::move(handler);
}

Template ReportDesigner::currentTemplate() const
{
    return m_designer->currentTemplate();
}

void ReportDesigner::buildItemPanel(QWidget *panel)
{
    auto *form = new QFormLayout(panel);
    m_kind = new QLabel;
    m_text = new QLineEdit;
    m_field = new QComboBox;
    // The field box is editable, so a name not in the given list can still be typed.
    m_field->setEditable(true);
    m_field->addItems(m_fields);
    m_format = new QLineEdit;
    m_format->setPlaceholderText(QStringLiteral("#,##0.00 或 yyyy-mm-dd"));
    m_x = spin(0, TemplateFormat::MaxPageSide);
    m_y = spin(0, TemplateFormat::MaxPageSide);
    m_w = spin(0, TemplateFormat::MaxPageSide);
    m_h = spin(0, TemplateFormat::MaxPageSide);
    m_lineWidth = spin(0, 10, 0.1);
    m_fontFamily = new QFontComboBox;
    // At its minimum of 0 the box shows the special text instead of a number.
    m_fontSize = spin(0, TemplateFormat::MaxFontSize);
    m_fontSize->setSpecialValueText(QStringLiteral("默认"));
    m_bold = new QCheckBox(QStringLiteral("粗体"));
    m_italic = new QCheckBox(QStringLiteral("斜体"));
    m_underline = new QCheckBox(QStringLiteral("下划线"));
    m_wrap = new QCheckBox(QStringLiteral("自动换行"));
    m_grow = new QCheckBox(QStringLiteral("自动增高"));
    m_border = new QCheckBox(QStringLiteral("边框"));
    m_hideRepeats = new QCheckBox(QStringLiteral("重复值不显示"));
    m_align = new QComboBox;
    m_align->addItems({QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")});
    m_valign = new QComboBox;
    m_valign->addItems({QStringLiteral("上"), QStringLiteral("中"), QStringLiteral("下")});
    form->addRow(QStringLiteral("类型"), m_kind);
    form->addRow(QStringLiteral("内容"), m_text);
    form->addRow(QStringLiteral("字段"), m_field);
    form->addRow(QStringLiteral("格式"), m_format);
    form->addRow(QStringLiteral("左(mm)"), m_x);
    form->addRow(QStringLiteral("上(mm)"), m_y);
    form->addRow(QStringLiteral("宽(mm)"), m_w);
    form->addRow(QStringLiteral("高(mm)"), m_h);
    form->addRow(QStringLiteral("字体"), m_fontFamily);
    form->addRow(QStringLiteral("字号"), m_fontSize);
    auto *styles = new QHBoxLayout;
    styles->addWidget(m_bold);
    styles->addWidget(m_italic);
    styles->addWidget(m_underline);
    form->addRow(styles);
    form->addRow(QStringLiteral("水平对齐"), m_align);
    form->addRow(QStringLiteral("垂直对齐"), m_valign);
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_wrap);
    flags->addWidget(m_grow);
    flags->addWidget(m_border);
    flags->addWidget(m_hideRepeats);
    form->addRow(flags);
    form->addRow(QStringLiteral("线宽(mm)"), m_lineWidth);

    // Every widget feeds applyItemPanel, which rebuilds the whole item from all widgets. The line
    // edits apply once per finished edit, while the field box applies on each text change.
    auto apply = [this] { applyItemPanel(); };
    connect(m_text, &QLineEdit::editingFinished, this, apply);
    connect(m_field, &QComboBox::currentTextChanged, this, apply);
    connect(m_format, &QLineEdit::editingFinished, this, apply);
    for (QDoubleSpinBox *s : {m_x, m_y, m_w, m_h, m_lineWidth, m_fontSize})
        connect(s, &QDoubleSpinBox::valueChanged, this, apply);
    connect(m_fontFamily, &QFontComboBox::currentFontChanged, this, apply);
    for (QCheckBox *c : {m_bold, m_italic, m_underline, m_wrap, m_grow, m_border, m_hideRepeats})
        connect(c, &QCheckBox::toggled, this, apply);
    connect(m_align, &QComboBox::currentIndexChanged, this, apply);
    connect(m_valign, &QComboBox::currentIndexChanged, this, apply);
}

void ReportDesigner::buildBandPanel(QWidget *panel)
{
    auto *form = new QFormLayout(panel);
    m_band = new QComboBox;
    m_bandHeight = spin(0, TemplateFormat::MaxPageSide);
    auto *add = new QPushButton(QStringLiteral("添加区域"));
    auto *remove = new QPushButton(QStringLiteral("删除区域"));
    m_groupExpression = new QLineEdit;
    m_groupExpression->setPlaceholderText(QStringLiteral("[单据ID]"));
    m_groupNewPage = new QCheckBox(QStringLiteral("每组另起一页"));
    auto *addGroup = new QPushButton(QStringLiteral("添加分组"));
    auto *removeGroup = new QPushButton(QStringLiteral("删除最后分组"));
    form->addRow(QStringLiteral("区域"), m_band);
    form->addRow(QStringLiteral("高度(mm)"), m_bandHeight);
    auto *row = new QHBoxLayout;
    row->addWidget(add);
    row->addWidget(remove);
    form->addRow(row);
    form->addRow(QStringLiteral("分组条件"), m_groupExpression);
    form->addRow(m_groupNewPage);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(addGroup);
    row2->addWidget(removeGroup);
    form->addRow(row2);

    // refreshBands stores each row's data as [kind, group]; when the box has no current row (for
    // example, just after clear()), there is no key.
    auto currentKey = [this]() -> std::optional<BandKey> {
        const int i = m_band->currentIndex();
        if (i < 0)
            return std::nullopt;
        const QVariantList v = m_band->itemData(i).toList();
        return BandKey{BandKey::Kind(v.value(0).toInt()), v.value(1).toInt()};
    };
    // Skipped while refreshBands rebuilds the list. The blocker keeps the height change from
    // calling setBandHeight back on the canvas.
    connect(m_band, &QComboBox::currentIndexChanged, this, [this, currentKey] {
        if (m_filling)
            return;
        if (const auto key = currentKey()) {
            const QSignalBlocker b(m_bandHeight);
            m_bandHeight->setValue(m_designer->bandHeight(*key));
            const Template t = m_designer->currentTemplate();
            // The group fields are filled only for a group band whose index is within the
            // template's groups; for other bands they keep their previous text.
            if ((key->kind == BandKey::GroupHeader || key->kind == BandKey::GroupFooter) && key->group < t.groups.size()) {
                m_groupExpression->setText(t.groups[key->group].expression);
                m_groupNewPage->setChecked(t.groups[key->group].newPage);
            }
        }
    });
    // Every value change writes the height, including each step while typing.
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, [this, currentKey](double v) {
        if (const auto key = currentKey())
            m_designer->setBandHeight(*key, v);
    });
    // Rows for absent bands end in "(无)"; adding or removing a band rebuilds the list so that
    // marker matches the canvas.
    connect(add, &QPushButton::clicked, this, [this, currentKey] {
        if (const auto key = currentKey()) {
            m_designer->addBand(*key);
            refreshBands();
        }
    });
    connect(remove, &QPushButton::clicked, this, [this, currentKey] {
        if (const auto key = currentKey()) {
            m_designer->removeBand(*key);
            refreshBands();
        }
    });
    auto applyGroup = [this, currentKey] {
        // Does nothing unless a group header or footer is selected.
        if (const auto key = currentKey(); key && (key->kind == BandKey::GroupHeader || key->kind == BandKey::GroupFooter))
            m_designer->setGroup(key->group, m_groupExpression->text(), m_groupNewPage->isChecked());
    };
    connect(m_groupExpression, &QLineEdit::editingFinished, this, applyGroup);
    connect(m_groupNewPage, &QCheckBox::toggled, this, applyGroup);
    connect(addGroup, &QPushButton::clicked, this, [this] {
        const QString e = m_groupExpression->text().trimmed();
        // An empty or blank expression falls back to the same text the placeholder shows.
        m_designer->addGroup(e.isEmpty() ? QStringLiteral("[单据ID]") : e);
        refreshBands();
    });
    connect(removeGroup, &QPushButton::clicked, this, [this] {
        // Always removes the last group.
        m_designer->removeGroup(int(m_designer->currentTemplate().groups.size()) - 1);
        refreshBands();
    });
}

void ReportDesigner::buildPagePanel(QWidget *panel)
{
    auto *form = new QFormLayout(panel);
    m_paper = new QComboBox;
    for (const Paper &p : kPapers)
        m_paper->addItem(QLatin1String(p.name));
    m_paper->addItem(QStringLiteral("Custom"));
    m_orientation = new QComboBox;
    m_orientation->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
    m_pageW = spin(TemplateFormat::MinPageSide, TemplateFormat::MaxPageSide);
    m_pageH = spin(TemplateFormat::MinPageSide, TemplateFormat::MaxPageSide);
    m_ml = spin(0, 200);
    m_mt = spin(0, 200);
    m_mr = spin(0, 200);
    m_mb = spin(0, 200);
    m_defaultFamily = new QFontComboBox;
    m_defaultSize = spin(TemplateFormat::MinFontSize, TemplateFormat::MaxFontSize);
    form->addRow(QStringLiteral("纸张"), m_paper);
    form->addRow(QStringLiteral("方向"), m_orientation);
    form->addRow(QStringLiteral("纸宽(mm)"), m_pageW);
    form->addRow(QStringLiteral("纸高(mm)"), m_pageH);
    form->addRow(QStringLiteral("左边距"), m_ml);
    form->addRow(QStringLiteral("上边距"), m_mt);
    form->addRow(QStringLiteral("右边距"), m_mr);
    form->addRow(QStringLiteral("下边距"), m_mb);
    form->addRow(QStringLiteral("默认字体"), m_defaultFamily);
    form->addRow(QStringLiteral("默认字号"), m_defaultSize);
    auto *apply = new QPushButton(QStringLiteral("应用"));
    form->addRow(apply);
    // A listed paper fills in its width and height; "Custom" leaves them as they are. Nothing
    // reaches the canvas until Apply is pressed.
    connect(m_paper, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && i < int(std::size(kPapers))) {
            m_pageW->setValue(kPapers[i].w);
            m_pageH->setValue(kPapers[i].h);
        }
    });
    connect(apply, &QPushButton::clicked, this, &ReportDesigner::applyPage);

    const Template t = m_designer->currentTemplate();
    // The paper handler does not check m_filling, so choosing the paper overwrites the size boxes;
    // the width and height are set after it so the template's own size wins.
    m_filling = true;
    const int paper = m_paper->findText(t.page.paperName);
    // A paper name that is not in the list selects "Custom", the last row.
    m_paper->setCurrentIndex(paper >= 0 ? paper : m_paper->count() - 1);
    m_pageW->setValue(t.page.width);
    m_pageH->setValue(t.page.height);
    m_orientation->setCurrentIndex(t.page.landscape ? 1 : 0);
    m_ml->setValue(t.page.marginLeft);
    m_mt->setValue(t.page.marginTop);
    m_mr->setValue(t.page.marginRight);
    m_mb->setValue(t.page.marginBottom);
    m_defaultFamily->setCurrentFont(QFont(t.font.family));
    m_defaultSize->setValue(t.font.size);
    m_filling = false;
}

void ReportDesigner::applyPage()
{
    PageSetup p;
    // The shown name is stored as is, "Custom" included.
    p.paperName = m_paper->currentText();
    p.width = m_pageW->value();
    p.height = m_pageH->value();
    p.landscape = m_orientation->currentIndex() == 1;
    p.marginLeft = m_ml->value();
    p.marginTop = m_mt->value();
    p.marginRight = m_mr->value();
    p.marginBottom = m_mb->value();
    m_designer->setPage(p);
    // Starts from the template's font, so every setting except family and size is kept.
    FontSpec f = m_designer->currentTemplate().font;
    f.family = m_defaultFamily->currentFont().family();
    f.size = m_defaultSize->value();
    m_designer->setDefaultFont(f);
    // Rebuilds the band list, which also reselects Detail.
    refreshBands();
}

void ReportDesigner::refreshBands()
{
    m_filling = true;
    m_band->clear();
    const Template t = m_designer->currentTemplate();
    QList<BandKey> keys = kFixedBands;
    for (int g = 0; g < t.groups.size(); ++g) {
        // Headers go just before Detail and footers just after it. With groups 0 and 1 this gives
        // Title, PageHeader, GroupHeader0, GroupHeader1, Detail, GroupFooter1, GroupFooter0,
        // Summary, PageFooter: outer group outside, inner group inside.
        keys.insert(keys.indexOf(BandKey{BandKey::Detail}), BandKey{BandKey::GroupHeader, g});
        keys.insert(keys.indexOf(BandKey{BandKey::Detail}) + 1, BandKey{BandKey::GroupFooter, g});
    }
    const QList<BandKey> present = m_designer->bands();
    for (const BandKey &k : keys)
        m_band->addItem(DesignerWidget::bandName(k) + (present.contains(k) ? QString() : QStringLiteral("(无)")),
                        QVariantList{int(k.kind), k.group});
    // m_filling is cleared before the selection is set, so the band handler runs for Detail and
    // fills its height and group fields.
    m_filling = false;
    m_band->setCurrentIndex(int(keys.indexOf(BandKey{BandKey::Detail})));
}

void ReportDesigner::addItemOfKind(Item::Kind kind)
{
    Item it;
    it.kind = kind;
    // A line starts 50 mm wide and 0 high; every other kind starts 30 by 6, and a box is then made
    // 10 high.
    it.width = kind == Item::Kind::Line ? 50 : 30;
    it.height = kind == Item::Kind::Line ? 0 : 6;
    switch (kind) {
    case Item::Kind::Text:
        it.text = QStringLiteral("文本");
        break;
    case Item::Kind::Field:
        // Uses the first field name, or a placeholder when no fields were given.
        it.field = m_fields.value(0, QStringLiteral("字段"));
        break;
    case Item::Kind::Expression:
        it.expression = QStringLiteral("Page");
        break;
    case Item::Kind::Box:
        it.height = 10;
        break;
    default:
        break;
    }
    BandKey band = m_designer->selectedBand();
    // An item placed in a band the template lacks creates that band first and refreshes the list,
    // so its "(无)" marker goes away.
    if (!m_designer->bands().contains(band)) {
        m_designer->addBand(band);
        refreshBands();
    }
    m_designer->addItem(band, it);
}

void ReportDesigner::addPicture()
{
    const QString path = ui::dialogs().openFileName(this, QStringLiteral("图片"),
                                                    QStringLiteral("图片文件|*.png;*.jpg;*.jpeg;*.bmp;*.gif"));
    if (path.isEmpty())
        return;
    QFile f(path);
    Item it;
    it.kind = Item::Kind::Picture;
    it.width = it.height = 20;
    // The size is checked before opening, so an oversize file is never read; an unreadable or
    // empty file also leaves the picture empty.
    if (f.size() <= TemplateFormat::MaxPictureBytes && f.open(QIODevice::ReadOnly))
        it.picture = f.readAll();
    // The picture is checked alone in a throwaway template with a 20 mm detail band, so a picture
    // that validation rejects is never added to the real template.
    Template probe;
    probe.detail = Band{20, {it}};
    // The limit is shown in KB, using integer division.
    QString error = it.picture.isEmpty() ? QStringLiteral("图片超过%1KB或无法读取").arg(TemplateFormat::MaxPictureBytes / 1024)
                                         : TemplateFormat::validate(probe);
    if (!error.isEmpty()) {
        ui::dialogs().messageBox(this, QStringLiteral("提示"), error, ui::DialogService::OkOnly,
                                 ui::DialogService::Icon::Warning);
        return;
    }
    m_designer->addItem(m_designer->selectedBand(), it);
}

void ReportDesigner::showSelection()
{
    const bool has = m_designer->hasSelection();
    const Item it = m_designer->selectedItem();
    m_filling = true;
    // Indexed by int(it.kind); value() gives empty text for an index outside the list.
    static const QStringList kindNames = {QStringLiteral("文本"), QStringLiteral("字段"), QStringLiteral("表达式"),
                                          QStringLiteral("直线"), QStringLiteral("方框"), QStringLiteral("图片")};
    m_kind->setText(has ? kindNames.value(int(it.kind)) : QStringLiteral("(未选择)"));
    // One line edit serves both text and expression items; it is enabled only for those two kinds.
    m_text->setText(it.kind == Item::Kind::Expression ? it.expression : it.text);
    m_text->setEnabled(has && (it.kind == Item::Kind::Text || it.kind == Item::Kind::Expression));
    m_field->setEditText(it.field);
    m_field->setEnabled(has && it.kind == Item::Kind::Field);
    m_format->setText(it.format);
    m_x->setValue(it.x);
    m_y->setValue(it.y);
    m_w->setValue(it.width);
    m_h->setValue(it.height);
    m_lineWidth->setValue(it.lineWidth);
    const FontSpec f = it.font.value_or(FontSpec{});
    // The family box is set only when the item names a family; otherwise it keeps the font it
    // showed before.
    if (!f.family.isEmpty())
        m_fontFamily->setCurrentFont(QFont(f.family));
    m_fontSize->setValue(f.size);
    m_bold->setChecked(f.bold);
    m_italic->setChecked(f.italic);
    m_underline->setChecked(f.underline);
    m_align->setCurrentIndex(int(it.align));
    m_valign->setCurrentIndex(int(it.valign));
    m_wrap->setChecked(it.wordWrap);
    m_grow->setChecked(it.canGrow);
    m_hideRepeats->setChecked(it.hideRepeats);
    m_border->setChecked(it.border);
    m_filling = false;
}

void ReportDesigner::applyItemPanel()
{
    // Returns while widgets are being filled, so filling them never writes back.
    if (m_filling || !m_designer->hasSelection())
        return;
    Item it = m_designer->selectedItem();
    if (it.kind == Item::Kind::Expression)
        it.expression = m_text->text();
    else if (it.kind == Item::Kind::Text)
        it.text = m_text->text();
    if (it.kind == Item::Kind::Field)
        it.field = m_field->currentText();
    it.format = m_format->text();
    it.x = m_x->value();
    it.y = m_y->value();
    it.width = m_w->value();
    it.height = m_h->value();
    it.lineWidth = m_lineWidth->value();
    FontSpec f;
    const FontSpec def = m_designer->currentTemplate().font;
    // A family equal to the template's default is stored as empty, so the item follows the
    // default; both names pass through QFont before the comparison.
    f.family = m_fontFamily->currentFont().family() == QFont(def.family).family() ? QString() : m_fontFamily->currentFont().family();
    f.size = m_fontSize->value();
    f.bold = m_bold->isChecked();
    f.italic = m_italic->isChecked();
    f.underline = m_underline->isChecked();
    // When nothing differs from a default FontSpec, the item's own font is dropped and it uses the
    // template font.
    if (f == FontSpec{})
        it.font.reset();
    else
        it.font = f;
    it.align = HAlign(m_align->currentIndex());
    it.valign = VAlign(m_valign->currentIndex());
    it.wordWrap = m_wrap->isChecked();
    it.canGrow = m_grow->isChecked();
    it.hideRepeats = m_hideRepeats->isChecked();
    it.border = m_border->isChecked();
    // Keeps the changed signal's showSelection from refilling the panel during this update.
    m_filling = true;
    m_designer->updateSelectedItem(it);
    m_filling = false;
}

// On a validation error it warns and returns false without calling the handler. With no handler
// set, the template counts as saved.
bool ReportDesigner::save()
{
    const Template t = m_designer->currentTemplate();
    const QString error = TemplateFormat::validate(t);
    if (!error.isEmpty()) {
        ui::dialogs().messageBox(this, QStringLiteral("提示"), error, ui::DialogService::OkOnly,
                                 ui::DialogService::Icon::Warning);
        return false;
    }
    if (m_save && !m_save(TemplateFormat::write(t)))
        return false;
    m_modified = false;
    return true;
}

// Reached through Close and any other reject or accept. Yes saves and stays open if the save
// fails, No closes without saving, and Cancel keeps the dialog open.
void ReportDesigner::done(int result)
{
    if (m_modified && m_save) {
        const auto answer = ui::dialogs().messageBox(this, QStringLiteral("提示"), QStringLiteral("样式已修改，是否保存？"),
                                                     ui::DialogService::YesNoCancel, ui::DialogService::Icon::Question);
        if (answer == ui::DialogService::Cancel || (answer == ui::DialogService::Yes && !save()))
            return;
    }
    QDialog::done(result);
}

} // namespace report
