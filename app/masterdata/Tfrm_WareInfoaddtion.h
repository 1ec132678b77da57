#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"
#include "platform/db/Value.h"

class QComboBox;
class GoodsPictures;

namespace grid {
class DataGrid;
}
namespace ui {
class LookupComboBox;
}

// The goods dialog: code, name and second name above the pages
// "基本信息&B", "存货信息&W" (stock limits and the stock per warehouse) and
// "产品图片&I" (two pictures). A code is refused when another goods has it
// or has its lower-case form. A new goods takes cost method 3, the unit
// ratio of the option `rate`, and the type, unit and second unit of the goods
// last saved with "保存新增&N" in this dialog. With the trade option
// `isZipper` "0" pieces per kilogram and piece weight compute each other;
// with "1" the size (规格) is chosen from its option list and the colour
// typed or picked from the colour names.
class Tfrm_WareInfoaddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_WareInfoaddtion(QWidget *owner = nullptr, int id = 0);

    bool ValidateRecord() override;
    void DataAfterInsert(db::DataSet &dataSet) override;
    // A new goods' pictures are written once the goods is stored.
    void DataAfterSave(db::DataSet &dataSet) override;
    void RefreshEditorStates() override;

    void priorClick() override;
    void nextClick() override;
    void saveNewClick() override;

    // The first character of the options read when the dialog was made.
    [[nodiscard]] QChar zipperOption() const { return m_zipper; }
    [[nodiscard]] bool salePriceAllowed() const { return m_allowSalePrice; }

    GoodsPictures *pictures;
    grid::DataGrid *gridOnDepot;
    db::DataSet *qryOnDepot;

protected:
    bool enterFrom(QWidget *control) override;

private:
    // The code test: true when another goods has the typed code; it is then
    // refused with a message and the code edit focused.
    bool codeRefused();
    void piecesEdited();
    void weightLeft();
    // A lookup over the names of an option kind (20 sizes (规格), 21
    // colours), keyed by the name, whose "新增" adds an option of the kind.
    ui::LookupComboBox *optionLookup(int kind, const QString &field, const QString &caption);
    void addOption(int kind, const QString &field, const QString &caption, ui::LookupComboBox *box);
    // The stock and picture details of the goods shown, read again when
    // another goods comes; a new goods shows none and keeps its pictures.
    void followGoods();
    // The stock per warehouse of the goods (none for a null key).
    void showStock(const db::Value &goods);
    [[nodiscard]] bool recordWritable() const;

    QChar m_zipper;
    bool m_allowSalePrice = false;
    bool m_weightTyped = false;
    db::Value m_shownGoods;
    bool m_followed = false;
    // From the last "保存新增&N".
    db::Value m_lastType;
    db::Value m_lastUnit;
    db::Value m_lastUnit2;
};
