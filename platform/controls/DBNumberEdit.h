#pragma once
// A number edit bound to a field (see NumberEdit for typing, formats and range, DBEdit for the
// binding): shows the field's number by the edit's display format (the field's own display
// text when the edit has none), writes the typed number on leaving, Enter or post, null for an
// empty edit. Over a whole-number field no decimals can be typed. 0 shows as 0 unless
// zeroEmpty is switched on. setValue writes the field (the dataset must be editing).

#include "platform/controls/FieldBinding.h"
#include "platform/controls/NumberEdit.h"

#include <memory>

namespace ds {
class DataSource;
class Field;
} // namespace ds

namespace ctl {

class DBNumberEdit : public NumberEdit, public FieldBinding
{
    Q_OBJECT
public:
    explicit DBNumberEdit(QWidget *parent = nullptr);
    ~DBNumberEdit() override;

protected:
    std::optional<double> storedValue() const override;
    void storeValue(std::optional<double> value) override;
    int effectiveDecimals() const override;
    QString displayTextOf(std::optional<double> value) const override;
    bool inputAllowed() const override;
    bool beginInput() override;

private:
    void dataSourceChanged() override;
    void fieldChanged();
};

} // namespace ctl
