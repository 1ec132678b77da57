#pragma once

#include "platform/report/Template.h"

#include <QtWidgets/QGraphicsView>

namespace report {

// The page of a template as the designer shows it: the bands stacked from top
// to bottom as wide as the printable page, each with its name on a strip, and
// the items on them. Items are placed, moved (snapped to half millimetres,
// kept inside their band) and sized with the mouse (the lower right corner of
// a selected item). The template is read back with currentTemplate().
class DesignerWidget : public QGraphicsView
{
    Q_OBJECT
public:
    // A band of the template: a fixed one, or a group's header or footer.
    struct BandKey
    {
        enum Kind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter } kind = Detail;
        int group = 0;
        friend bool operator==(const BandKey &, const BandKey &) = default;
    };

    explicit DesignerWidget(QWidget *parent = nullptr);
    ~DesignerWidget() override;

    void setTemplate(const Template &tmpl);
    [[nodiscard]] Template currentTemplate() const;
    // Band name for the strip and the band list ("明细", "第1组组头", ...).
    [[nodiscard]] static QString bandName(const BandKey &key);
    // The bands the template has, top to bottom.
    [[nodiscard]] QList<BandKey> bands() const;

    // Adds a band (with a height of 10 mm) or removes one with its items.
    void addBand(const BandKey &key);
    void removeBand(const BandKey &key);
    void setBandHeight(const BandKey &key, double mm);
    [[nodiscard]] double bandHeight(const BandKey &key) const;
    // Group settings; adding a group appends it (innermost).
    void addGroup(const QString &expression);
    void removeGroup(int group);
    void setGroup(int group, const QString &expression, bool newPage);
    void setPage(const PageSetup &page);
    void setDefaultFont(const FontSpec &font);
    void setDataSetAlias(const QString &alias);

    // Adds an item to a band at its top left corner, selected.
    void addItem(const BandKey &band, const Item &item);
    void deleteSelected();
    // The selected item (at most one is edited at a time).
    [[nodiscard]] bool hasSelection() const;
    [[nodiscard]] Item selectedItem() const;
    [[nodiscard]] BandKey selectedBand() const;
    void updateSelectedItem(const Item &item);
    void setZoom(double factor);

Q_SIGNALS:
    void selectionChanged();
    void changed();

private:
    class ItemView;
    class BandView;
    void rebuild();
    void layoutBands();
    ItemView *selectedView() const;
    std::optional<Band> *bandSlot(Template &t, const BandKey &key) const;

    Template m_template; // page, fonts, groups and bands; items live in the views while shown
    QGraphicsScene *m_scene;
    QList<BandView *> m_bandViews;
};

} // namespace report
