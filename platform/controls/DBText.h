#pragma once
// Static text of a field: a label showing the field's display text as plain text (never as
// markup), aligned as the field is unless told otherwise, following scrolling and changes of
// the record.

#include "platform/controls/FieldBinding.h"

#include <QLabel>
#include <memory>

namespace ds {
class DataSource;
class Field;
} // namespace ds

namespace ctl {

class DBText : public QLabel, public FieldBinding
{
    Q_OBJECT
public:
    explicit DBText(QWidget *parent = nullptr);
    ~DBText() override;

    // A fixed alignment instead of the field's (hides QLabel::setAlignment).
    void setAlignment(Qt::Alignment alignment);
    // Text put before and after the field's text (" " before a name, " " after a sum); an
    // empty field shows nothing.
    void setPrefix(const QString &prefix);
    void setSuffix(const QString &suffix);

private:
    void dataSourceChanged() override;
    void refresh();

    bool m_ownAlignment = false;
    QString m_prefix;
    QString m_suffix;
};

} // namespace ctl
