/*
 * Shows a report template as a graphics scene. Each present band becomes a BandView stacked below
 * the previous one, and each of its items becomes a child ItemView, with millimetres scaled by
 * kPx. Mouse edits live only in the ItemView copies of Item and in the band rects, and
 * currentTemplate() copies them back. Every change that rebuilds the scene (adding or removing
 * bands or groups, page setup) therefore first refreshes m_template from currentTemplate() and
 * then recreates all views in rebuild(). Item views reach this widget through the scene's views to
 * emit changed().
 */
#include "platform/report/DesignerWidget.h"

#include "platform/report/RenderedReport.h"

#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsRectItem>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsSceneMouseEvent>
#include <QtWidgets/QStyleOptionGraphicsItem>

#include <cmath>

namespace report {

namespace {

// With 4 scene pixels per millimetre, a 180 mm wide band is 720 px wide.
constexpr double kPx = 4;        // scene pixels per millimetre
constexpr double kStrip = 16;    // the band's name strip above it
constexpr double kHandle = 6;    // the resize corner

double snap(double mm)
{
    return std::round(mm * 2) / 2;
}

} // namespace

// An item on a band; its position is relative to the band.
class DesignerWidget::ItemView : public QGraphicsRectItem
{
public:
    ItemView(const Item &item, const FontSpec &defaultFont, QGraphicsItem *band)
        : QGraphicsRectItem(band), m_item(item), m_default(defaultFont)
    {
        // ItemSendsGeometryChanges is needed for itemChange() to see ItemPositionChange and snap
        // the drag. The pen is off because paint() draws the outline itself.
        setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
        setPen(Qt::NoPen);
        syncGeometry();
    }

    [[nodiscard]] const Item &item() const { return m_item; }
    void setItem(const Item &item)
    {
        m_item = item;
        syncGeometry();
        update();
    }
    void setDefaultFont(const FontSpec &f)
    {
        m_default = f;
        update();
    }

    // Non-line items are at least 1 mm on each side. A line may have 0 width or height, and the
    // rect is at least 3 px so a flat line can still be clicked. m_syncing lets setPos place the
    // model's own position without itemChange() snapping and clamping it again.
    void syncGeometry()
    {
        prepareGeometryChange();
        const double w = std::max(m_item.width, m_item.kind == Item::Kind::Line ? 0.0 : 1.0);
        const double h = std::max(m_item.height, m_item.kind == Item::Kind::Line ? 0.0 : 1.0);
        setRect(0, 0, std::max(w * kPx, 3.0), std::max(h * kPx, 3.0));
        m_syncing = true;
        setPos(m_item.x * kPx, m_item.y * kPx);
        m_syncing = false;
    }

protected:
    // Turns a proposed pixel position into millimetres, snaps it and keeps the item inside its
    // band, then stores it in m_item so the model follows the drag. For example, in a 720 px (180
    // mm) band, a 50 mm item dragged to x=600 px gives 150 mm, clamped to 130 mm, and returned as
    // 520 px.
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
    {
        if (change == ItemPositionChange && !m_syncing && parentItem()) {
            const QRectF band = bandRect();
            QPointF p = value.toPointF();
            double x = snap(p.x() / kPx), y = snap(p.y() / kPx);
            x = std::clamp(x, 0.0, std::max(0.0, band.width() / kPx - std::max(m_item.width, 0.0)));
            y = std::clamp(y, 0.0, std::max(0.0, band.height() / kPx - std::max(m_item.height, 0.0)));
            m_item.x = x;
            m_item.y = y;
            return QPointF(x * kPx, y * kPx);
        }
        // Moves and selection changes both raise changed() on the owning widget.
        if (change == ItemPositionHasChanged || change == ItemSelectedHasChanged)
            notify();
        return QGraphicsRectItem::itemChange(change, value);
    }

    void mousePressEvent(QGraphicsSceneMouseEvent *e) override
    {
        const QRectF r = rect();
        // A press inside the kHandle-pixel square at the lower right corner of an item that is
        // already selected starts a resize. The base class is then not called, so no move drag
        // begins.
        m_resizing = isSelected() && e->pos().x() >= r.right() - kHandle && e->pos().y() >= r.bottom() - kHandle;
        if (!m_resizing)
            QGraphicsRectItem::mousePressEvent(e);
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override
    {
        if (!m_resizing) {
            QGraphicsRectItem::mouseMoveEvent(e);
            return;
        }
        // While resizing, the pointer position relative to the item is the new size. It is
        // snapped, at least 1 mm (0 for lines), and at most the room left to the band's edge, but
        // never below 1 mm. For example, an item at x=170 in a 180 mm band with the pointer at 60
        // px gives 15 mm, clamped to 10 mm.
        const QRectF band = bandRect();
        m_item.width = std::clamp(snap(e->pos().x() / kPx), m_item.kind == Item::Kind::Line ? 0.0 : 1.0,
                                  std::max(1.0, band.width() / kPx - m_item.x));
        m_item.height = std::clamp(snap(e->pos().y() / kPx), m_item.kind == Item::Kind::Line ? 0.0 : 1.0,
                                   std::max(1.0, band.height() / kPx - m_item.y));
        syncGeometry();
        notify();
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override
    {
        m_resizing = false;
        QGraphicsRectItem::mouseReleaseEvent(e);
    }

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF r = rect();
        p->save();
        // The line width is in millimetres, so 0.25 mm gives a 1 px pen, which is also the
        // minimum.
        p->setPen(QPen(Qt::black, std::max(1.0, m_item.lineWidth * kPx)));
        switch (m_item.kind) {
        case Item::Kind::Line:
            // A line runs from the top left corner to (width, height): a horizontal line has
            // height 0, a vertical one width 0.
            p->drawLine(QPointF(0, 0), QPointF(m_item.width * kPx, m_item.height * kPx));
            break;
        case Item::Kind::Box:
            p->drawRect(r);
            break;
        case Item::Kind::Picture: {
            QImage img;
            // Picture data that does not load as an image shows a placeholder label instead.
            if (img.loadFromData(m_item.picture))
                p->drawImage(r, img);
            else
                p->drawText(r, Qt::AlignCenter, QStringLiteral("图片"));
            break;
        }
        default: {
            if (m_item.border)
                p->drawRect(r);
            const FontSpec f = effectiveFont(m_default, m_item.font);
            QFont font = toQFont(f);
            // The font size in points becomes millimetres (25.4/72) and then pixels. For example,
            // 9 pt gives 3.175 mm, which is 12.7 px and rounds to 13 px.
            font.setPixelSize(std::max(1, int(std::lround(f.size * 25.4 / 72 * kPx))));
            p->setFont(font);
            QString text = m_item.text;
            // Fields and expressions show their source as [field] or =expression, and they are
            // drawn in blue to set them apart from fixed text.
            if (m_item.kind == Item::Kind::Field)
                text = u'[' + m_item.field + u']';
            else if (m_item.kind == Item::Kind::Expression)
                text = u'=' + m_item.expression;
            int flags = m_item.align == HAlign::Left ? Qt::AlignLeft : m_item.align == HAlign::Center ? Qt::AlignHCenter : Qt::AlignRight;
            flags |= m_item.valign == VAlign::Top ? Qt::AlignTop : m_item.valign == VAlign::Middle ? Qt::AlignVCenter : Qt::AlignBottom;
            if (m_item.wordWrap)
                flags |= Qt::TextWordWrap;
            p->setPen(m_item.kind == Item::Kind::Text ? Qt::black : QColor(0, 0, 160));
            p->drawText(r.adjusted(2, 0, -2, 0), flags, text);
            break;
        }
        }
        if (isSelected()) {
            p->setPen(QPen(QColor(0, 120, 215), 1, Qt::DashLine));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r);
            p->fillRect(QRectF(r.right() - kHandle, r.bottom() - kHandle, kHandle, kHandle), QColor(0, 120, 215));
        } else if (m_item.kind != Item::Kind::Line && m_item.kind != Item::Kind::Box && !m_item.border) {
            p->setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
            p->drawRect(r);
        }
        p->restore();
    }

private:
    [[nodiscard]] QRectF bandRect() const
    {
        // Without a rect parent the rect is empty, so itemChange() clamps the position to 0,0.
        const auto *band = dynamic_cast<const QGraphicsRectItem *>(parentItem());
        return band ? band->rect() : QRectF();
    }
    void notify()
    {
        // Emits changed() on every DesignerWidget that views this scene.
        if (scene())
            for (QGraphicsView *v : scene()->views())
                if (auto *d = qobject_cast<DesignerWidget *>(v))
                    Q_EMIT d->changed();
    }

    Item m_item;
    FontSpec m_default;
    bool m_resizing = false;
    bool m_syncing = false;
};

// A band: a white area as wide as the printable page, its name on a strip above.
class DesignerWidget::BandView : public QGraphicsRectItem
{
public:
    BandView(const BandKey &key, double widthMm, double heightMm) : m_key(key)
    {
        setBrush(Qt::white);
        setPen(QPen(QColor(160, 160, 160)));
        // A negative height is shown as 0. The name strip is a child placed in the kStrip pixels
        // above the band's top edge, so it moves with the band.
        setRect(0, 0, widthMm * kPx, std::max(heightMm, 0.0) * kPx);
        m_strip = new QGraphicsSimpleTextItem(bandName(key), this);
        m_strip->setPos(2, -kStrip + 1);
    }
    [[nodiscard]] const BandKey &key() const { return m_key; }
    [[nodiscard]] double heightMm() const { return rect().height() / kPx; }
    void setHeightMm(double mm) { setRect(0, 0, rect().width(), std::max(mm, 0.0) * kPx); }
    // Only ItemView children are returned; the name strip text is skipped.
    [[nodiscard]] QList<ItemView *> items() const
    {
        QList<ItemView *> out;
        for (QGraphicsItem *c : childItems())
            if (auto *iv = dynamic_cast<ItemView *>(c))
                out.append(iv);
        return out;
    }

private:
    BandKey m_key;
    QGraphicsSimpleTextItem *m_strip;
};

DesignerWidget::DesignerWidget(QWidget *parent) : QGraphicsView(parent), m_scene(new QGraphicsScene(this))
{
    setScene(m_scene);
    setBackgroundBrush(QColor(128, 128, 128));
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setDragMode(QGraphicsView::RubberBandDrag);
    // The scene's selection signal is relayed unchanged as this widget's selectionChanged().
    connect(m_scene, &QGraphicsScene::selectionChanged, this, &DesignerWidget::selectionChanged);
}

DesignerWidget::~DesignerWidget()
{
    // The items go first, quietly: their removal must not reach a window
    // that is being destroyed around this view.
    blockSignals(true);
    m_scene->blockSignals(true);
    m_scene->clear();
}

// Group numbers are shown from 1, so group 0 is labelled as group 1.
QString DesignerWidget::bandName(const BandKey &key)
{
    switch (key.kind) {
    case BandKey::Title: return QStringLiteral("报表标题");
    case BandKey::PageHeader: return QStringLiteral("页眉");
    case BandKey::GroupHeader: return QStringLiteral("第%1组组头").arg(key.group + 1);
    case BandKey::Detail: return QStringLiteral("明细");
    case BandKey::GroupFooter: return QStringLiteral("第%1组组尾").arg(key.group + 1);
    case BandKey::Summary: return QStringLiteral("报表合计");
    case BandKey::PageFooter: return QStringLiteral("页脚");
    }
    return {};
}

// Returns a pointer into the given template's optional band, or nullptr for a group index out of
// range. The optional may be empty when the template lacks that band. The pointer lasts only until
// the template's groups list changes.
std::optional<Band> *DesignerWidget::bandSlot(Template &t, const BandKey &key) const
{
    switch (key.kind) {
    case BandKey::Title: return &t.title;
    case BandKey::PageHeader: return &t.pageHeader;
    case BandKey::Detail: return &t.detail;
    case BandKey::Summary: return &t.summary;
    case BandKey::PageFooter: return &t.pageFooter;
    case BandKey::GroupHeader:
        return key.group >= 0 && key.group < t.groups.size() ? &t.groups[key.group].header : nullptr;
    case BandKey::GroupFooter:
        return key.group >= 0 && key.group < t.groups.size() ? &t.groups[key.group].footer : nullptr;
    }
    return nullptr;
}

QList<DesignerWidget::BandKey> DesignerWidget::bands() const
{
    QList<BandKey> keys;
    // The const_cast exists only because bandSlot() takes a mutable template; nothing is written
    // here.
    Template &t = const_cast<Template &>(m_template);
    auto add = [&](BandKey k) {
        if (auto *slot = bandSlot(t, k); slot && *slot)
            keys.append(k);
    };
    // Order from top to bottom: title, page header, then group headers from outer to inner, then
    // detail, then group footers from inner to outer, then summary and page footer. With two
    // groups this gives header 0, header 1, detail, footer 1, footer 0.
    add({BandKey::Title});
    add({BandKey::PageHeader});
    for (int g = 0; g < t.groups.size(); ++g)
        add({BandKey::GroupHeader, g});
    add({BandKey::Detail});
    for (int g = int(t.groups.size()) - 1; g >= 0; --g)
        add({BandKey::GroupFooter, g});
    add({BandKey::Summary});
    add({BandKey::PageFooter});
    return keys;
}

void DesignerWidget::setTemplate(const Template &tmpl)
{
    m_template = tmpl;
    rebuild();
}

Template DesignerWidget::currentTemplate() const
{
    Template t = m_template;
    // Heights and items come from the views. Items are written in the band's child order,
    // replacing the copies in m_template.
    for (BandView *bv : m_bandViews) {
        if (auto *slot = bandSlot(t, bv->key()); slot && *slot) {
            (*slot)->height = bv->heightMm();
            (*slot)->items.clear();
            for (ItemView *iv : bv->items())
                (*slot)->items.append(iv->item());
        }
    }
    return t;
}

void DesignerWidget::rebuild()
{
    // Clearing the scene deletes every band and item view, so any edit not yet saved into
    // m_template is lost here.
    m_scene->clear();
    m_bandViews.clear();
    // The band width is the printable width, which is the page width minus both margins, with a
    // floor of 10 mm.
    const double width = m_template.page.pageWidth() - m_template.page.marginLeft - m_template.page.marginRight;
    for (const BandKey &key : bands()) {
        // The double dereference holds because bands() only returns keys whose slot exists and
        // holds a band.
        const Band &band = **bandSlot(m_template, key);
        auto *bv = new BandView(key, std::max(width, 10.0), band.height);
        m_scene->addItem(bv);
        for (const Item &it : band.items)
            new ItemView(it, m_template.font, bv);
        m_bandViews.append(bv);
    }
    layoutBands();
}

void DesignerWidget::layoutBands()
{
    // Each band sits below a kStrip-high name strip, with 4 px between bands. For example, the
    // first band is at y=16, and after a 10 mm (40 px) band the next is at 16+40+16+4=76. The
    // scene keeps 20 px of margin at the sides and bottom.
    double y = kStrip;
    double width = 0;
    for (BandView *bv : m_bandViews) {
        bv->setPos(0, y);
        y += bv->rect().height() + kStrip + 4;
        width = std::max(width, bv->rect().width());
    }
    m_scene->setSceneRect(-20, 0, width + 40, y + 20);
}

void DesignerWidget::addBand(const BandKey &key)
{
    m_template = currentTemplate();
    // Nothing is added and nothing is emitted when the band already exists or its group index is
    // invalid, though m_template has still been refreshed from the views.
    if (auto *slot = bandSlot(m_template, key); slot && !*slot) {
        *slot = Band{10, {}};
        rebuild();
        Q_EMIT changed();
    }
}

void DesignerWidget::removeBand(const BandKey &key)
{
    m_template = currentTemplate();
    if (auto *slot = bandSlot(m_template, key); slot && *slot) {
        // Resetting the optional drops the band together with all its items.
        slot->reset();
        rebuild();
        Q_EMIT changed();
    }
}

void DesignerWidget::setBandHeight(const BandKey &key, double mm)
{
    // Items keep their positions even when the band becomes shorter than they are. changed() is
    // emitted even if no band has this key.
    for (BandView *bv : m_bandViews)
        if (bv->key() == key)
            bv->setHeightMm(mm);
    layoutBands();
    Q_EMIT changed();
}

double DesignerWidget::bandHeight(const BandKey &key) const
{
    for (BandView *bv : m_bandViews)
        if (bv->key() == key)
            return bv->heightMm();
    // A band that is not shown reports a height of 0.
    return 0;
}

void DesignerWidget::addGroup(const QString &expression)
{
    m_template = currentTemplate();
    Group g;
    g.expression = expression;
    // The new group is appended, so it is innermost, and its header and footer start 8 mm tall.
    g.header = Band{8, {}};
    g.footer = Band{8, {}};
    m_template.groups.append(g);
    rebuild();
    Q_EMIT changed();
}

void DesignerWidget::removeGroup(int group)
{
    m_template = currentTemplate();
    if (group >= 0 && group < m_template.groups.size()) {
        m_template.groups.removeAt(group);
        rebuild();
        Q_EMIT changed();
    }
}

void DesignerWidget::setGroup(int group, const QString &expression, bool newPage)
{
    // No rebuild is needed because the band keys and views do not change; only the group's
    // settings in m_template change.
    if (group >= 0 && group < m_template.groups.size()) {
        m_template.groups[group].expression = expression;
        m_template.groups[group].newPage = newPage;
        Q_EMIT changed();
    }
}

void DesignerWidget::setPage(const PageSetup &page)
{
    m_template = currentTemplate();
    m_template.page = page;
    rebuild();
    Q_EMIT changed();
}

void DesignerWidget::setDefaultFont(const FontSpec &font)
{
    m_template.font = font;
    // Each item view gets the new default font and repaints.
    for (BandView *bv : m_bandViews)
        for (ItemView *iv : bv->items())
            iv->setDefaultFont(font);
    Q_EMIT changed();
}

void DesignerWidget::setDataSetAlias(const QString &alias)
{
    // Unlike the other setters, this one emits no changed().
    m_template.dataSet = alias;
}

void DesignerWidget::addItem(const BandKey &band, const Item &item)
{
    for (BandView *bv : m_bandViews) {
        if (!(bv->key() == band))
            continue;
        m_scene->clearSelection();
        Item it = item;
        // The item is put at the band's top. Its x is pulled left so that it fits. For example,
        // x=170 with width 30 in a 180 mm band becomes 150. The band grows to the item's height if
        // needed, and the bands are then laid out again.
        it.x = std::min(it.x, std::max(0.0, bv->rect().width() / kPx - it.width));
        it.y = 0;
        if (it.height > bv->heightMm())
            bv->setHeightMm(it.height);
        auto *iv = new ItemView(it, m_template.font, bv);
        iv->setSelected(true);
        layoutBands();
        Q_EMIT changed();
        return;
    }
}

DesignerWidget::ItemView *DesignerWidget::selectedView() const
{
    // Returns the first ItemView in the scene's selection list. Band views are not selectable and
    // are skipped.
    for (QGraphicsItem *g : m_scene->selectedItems())
        if (auto *iv = dynamic_cast<ItemView *>(g))
            return iv;
    return nullptr;
}

void DesignerWidget::deleteSelected()
{
    // The selection is copied before deleting, because deleting an item removes it from the scene
    // and its selection.
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    for (QGraphicsItem *g : selected)
        if (auto *iv = dynamic_cast<ItemView *>(g))
            delete iv;
    Q_EMIT changed();
}

bool DesignerWidget::hasSelection() const
{
    return selectedView() != nullptr;
}

Item DesignerWidget::selectedItem() const
{
    ItemView *iv = selectedView();
    return iv ? iv->item() : Item();
}

DesignerWidget::BandKey DesignerWidget::selectedBand() const
{
    if (ItemView *iv = selectedView())
        if (auto *bv = dynamic_cast<BandView *>(iv->parentItem()))
            return bv->key();
    // Detail is returned when no item is selected.
    return {BandKey::Detail};
}

void DesignerWidget::updateSelectedItem(const Item &item)
{
    if (ItemView *iv = selectedView()) {
        // The whole Item is replaced, position included, and setItem() does not clamp it to the
        // band.
        iv->setItem(item);
        Q_EMIT changed();
    }
}

void DesignerWidget::setZoom(double factor)
{
    // Replaces the whole transform, so the factor is absolute and does not stack: calling
    // setZoom(2) twice still gives 2.
    setTransform(QTransform::fromScale(factor, factor));
}

} // namespace report
