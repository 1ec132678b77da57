#pragma once

#include "platform/report/Template.h"

#include <QtWidgets/QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;

namespace report {

class DesignerWidget;

// The report designer: the page with its bands and items (DesignerWidget), a
// tool bar to add text, field, expression, line, box and picture items, and
// panels for the selected item (content, field binding, format, position,
// size, font, alignment), the bands and groups, and the page. "保存" checks
// the template (TemplateFormat::validate) and hands its bytes to the save
// handler, which stores them; closing with unsaved changes asks first.
class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    // fields: the names the data set offers for binding; variables: the
    // report variables, offered in the expression list.
    ReportDesigner(const Template &tmpl, const QStringList &fields, const QStringList &variables,
                   QWidget *parent = nullptr);
    ~ReportDesigner() override;

    // Stores the template's bytes; returns false when that failed (it has
    // told the user why).
    void setSaveHandler(std::function<bool(const QByteArray &bytes)> handler);

    [[nodiscard]] DesignerWidget *designer() const { return m_designer; }
    [[nodiscard]] Template currentTemplate() const;
    [[nodiscard]] bool isModified() const { return m_modified; }

    // Adds an item of that kind to the band of the selection (the detail band
    // when none), bound to the first field for a field item.
    void addItemOfKind(Item::Kind kind);
    // Checks and saves; true when stored.
    bool save();

protected:
    void done(int result) override;

private:
    void buildItemPanel(QWidget *panel);
    void buildBandPanel(QWidget *panel);
    void buildPagePanel(QWidget *panel);
    void showSelection();
    void applyItemPanel();
    void refreshBands();
    void applyPage();
    void addPicture();

    DesignerWidget *m_designer;
    QStringList m_fields;
    std::function<bool(const QByteArray &)> m_save;
    bool m_modified = false;
    bool m_filling = false;

    // item panel
    QLabel *m_kind;
    QLineEdit *m_text;
    QComboBox *m_field;
    QLineEdit *m_format;
    QDoubleSpinBox *m_x, *m_y, *m_w, *m_h, *m_lineWidth;
    QFontComboBox *m_fontFamily;
    QDoubleSpinBox *m_fontSize;
    QCheckBox *m_bold, *m_italic, *m_underline, *m_wrap, *m_grow, *m_border, *m_hideRepeats;
    QComboBox *m_align, *m_valign;
    // band panel
    QComboBox *m_band;
    QDoubleSpinBox *m_bandHeight;
    QLineEdit *m_groupExpression;
    QCheckBox *m_groupNewPage;
    // page panel
    QComboBox *m_paper, *m_orientation;
    QDoubleSpinBox *m_pageW, *m_pageH, *m_ml, *m_mt, *m_mr, *m_mb, *m_defaultSize;
    QFontComboBox *m_defaultFamily;
};

} // namespace report
