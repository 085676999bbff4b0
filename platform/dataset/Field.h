#pragma once
// One field of a dataset: a column of its rows (data), a value computed for every row
// (calculated) or a value found in another dataset (lookup); its presentation (label, width,
// visibility, alignment, formats, display-text hook) and typed access to the current record.

#include "platform/dataset/FieldDef.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

namespace ds {

class Dataset;

class Field
{
public:
    Field(Dataset *dataset, const FieldDef &def);
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    Dataset *dataset() const { return m_dataset; }
    QString name() const { return m_def.name; }
    FieldKind kind() const { return m_def.kind; }
    bool isData() const { return m_def.kind == FieldKind::Data; }
    bool isCalculated() const { return m_def.kind == FieldKind::Calculated; }
    bool isLookup() const { return m_def.kind == FieldKind::Lookup; }
    FieldType type() const { return m_def.type; }
    int size() const { return m_def.size; }
    // Position of the field in the dataset's field list (and in each row's values).
    int index() const { return m_index; }
    const FieldDef &definition() const { return m_def; }

    QString displayLabel() const;
    void setDisplayLabel(const QString &label);
    int displayWidth() const;
    void setDisplayWidth(int chars);
    bool isVisible() const { return m_def.visible; }
    void setVisible(bool visible);
    bool isRequired() const { return m_def.required; }
    void setRequired(bool required) { m_def.required = required; }
    int tag() const { return m_def.tag; }
    void setTag(int tag) { m_def.tag = tag; }
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);
    QString displayFormat() const { return m_def.displayFormat; }
    void setDisplayFormat(const QString &format);
    QString editFormat() const { return m_def.editFormat; }
    void setEditFormat(const QString &format) { m_def.editFormat = format; }
    bool isReadOnly() const { return m_def.readOnly; }
    void setReadOnly(bool readOnly) { m_def.readOnly = readOnly; }
    bool isCurrency() const { return m_def.currency; }
    void setCurrency(bool currency);
    const LookupDef &lookup() const { return m_def.lookup; }
    void setLookup(const LookupDef &lookup);
    void setGetText(GetTextHook hook);
    bool hasGetText() const { return bool(m_def.getText); }
    // Whether the field is a blob, memo or of no known type (the find dialog skips those).
    bool isBlobLike() const;

    // The value in the record the dataset currently works on: the current row, the record
    // being edited, or the row whose calculated fields or filter are being evaluated.
    QVariant value() const;
    QVariant oldValue() const; // as read, while the record is edited; null for a new one
    bool isNull() const;
    QString asString() const; // the value as plain text, no formats
    int asInteger() const;    // 0 for null
    qlonglong asLargeInt() const;
    double asFloat() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    // The text shown in grids and labels (get-text hook, display format, type default).
    QString displayText() const;
    // The text an edit control starts with (get-text hook for editing, edit format).
    QString editText() const;

    // Writes the value into the record being edited (or a calculated field while the row's
    // fields are computed); converts it to the field's type, an empty text becomes null.
    void setValue(const QVariant &value);
    // Parses text typed by the user by the field's type (a decimal comma is accepted, dates
    // in the short format dd.MM.yyyy or ISO); empty text makes the field null.
    void setAsString(const QString &text);
    void clear();
    // Whether setValue may be called now.
    bool canModify() const;

    // The value converted to the field's type; throws DatabaseError when it cannot be.
    QVariant convert(const QVariant &value) const;
    // The text of a value of this field as it would be displayed (used for rows other than
    // the current one).
    QString displayTextOf(const QVariant &value) const;
    QString editTextOf(const QVariant &value) const;

    static bool isNullValue(const QVariant &value) { return !value.isValid() || value.isNull(); }

private:
    friend class Dataset;
    QString formatValue(const QVariant &value, bool forDisplay) const;

    Dataset *m_dataset;
    FieldDef m_def;
    int m_index = -1;
    bool m_dynamic = false; // made at open from a column, removed at close

    // Cached lookup rows: key text -> result, valid while the lookup dataset's data version
    // equals m_lookupVersion.
    QHash<QString, QVariant> m_lookupCache;
    quint64 m_lookupVersion = 0;
    bool m_lookupCacheValid = false;
    // Results of an uncached lookup found by key, kept while the lookup dataset's
    // lookupVersion() equals m_foundVersion: the rows of a grid ask for the same good again
    // and again, and over a server every search is a round trip.
    QHash<QString, QVariant> m_foundLookups;
    quint64 m_foundVersion = 0;
};

} // namespace ds
