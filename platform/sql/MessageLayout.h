#pragma once
// The layout of one Firebird message (the parameters or the columns of a statement): where
// each value and its null flag sit in the buffer and what type it has, read once from the
// metadata so that rows decode straight from the buffer with no metadata calls.

#include "platform/sql/ColumnInfo.h"

#include <firebird/Interface.h>

#include <QVariant>
#include <vector>

namespace sql {

struct MessageSlot
{
    unsigned type = 0; // SQL_... without the nullable bit
    int subType = 0;
    int scale = 0;
    unsigned length = 0; // bytes of the value (without the length word of a VARCHAR)
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    SqlType sqlType = SqlType::Unknown;
    QVariant nullValue; // the null QVariant of the slot's type
};

class MessageLayout
{
public:
    // Reads the slots of a metadata (and, with infos, what the columns are).
    void read(Firebird::IMessageMetadata *meta, std::vector<ColumnInfo> *infos = nullptr);

    const std::vector<MessageSlot> &fields() const { return m_fields; }
    unsigned length() const { return m_length; }

    static bool isNull(const unsigned char *buf, const MessageSlot &slot)
    {
        return *reinterpret_cast<const short *>(buf + slot.nullOffset) != 0;
    }
    static void setNull(unsigned char *buf, const MessageSlot &slot, bool null)
    {
        *reinterpret_cast<short *>(buf + slot.nullOffset) = null ? -1 : 0;
    }

    // The value of a slot; blob ids are read with the attachment and transaction given.
    static QVariant decode(const unsigned char *buf, const MessageSlot &slot,
                           Firebird::IAttachment *att, Firebird::ITransaction *tra);
    // Writes a non-null value of any scalar slot type; blob slots are not written here.
    // Raises a Conversion error naming the parameter when the value does not fit.
    static void encode(unsigned char *buf, const MessageSlot &slot, const QVariant &value,
                       int paramIndex);
    // The bytes a blob parameter gets from a value (text as UTF-8).
    static QByteArray blobBytes(const MessageSlot &slot, const QVariant &value, int paramIndex);

private:
    std::vector<MessageSlot> m_fields;
    unsigned m_length = 0;
};

} // namespace sql
