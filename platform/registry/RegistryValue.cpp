/*
 * Builds typed registry values and turns them back into the bytes the registry stores. Each
 * factory sets the type and the one member that holds its data, and rawData chooses the member to
 * encode by that type.
 */
#include "platform/registry/RegistryValue.h"

#include <QtEndian>

namespace registry {

RegistryValue RegistryValue::fromString(const QString &text, Type type)
{
    RegistryValue value;
    // Any type but ExpandString becomes String, so isString holds for whatever is made here.
    value.m_type = type == ExpandString ? ExpandString : String;
    value.m_text = text;
    return value;
}

RegistryValue RegistryValue::fromInteger(quint32 number)
{
    RegistryValue value;
    value.m_type = Integer;
    value.m_number = number;
    return value;
}

RegistryValue RegistryValue::fromBinary(const QByteArray &bytes)
{
    RegistryValue value;
    value.m_type = Binary;
    value.m_bytes = bytes;
    return value;
}

RegistryValue RegistryValue::fromRaw(quint32 type, const QByteArray &bytes)
{
    if (type == String || type == ExpandString) {
        QString text(bytes.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
        // Just one NUL is dropped: bytes 41 00 00 00 give "A", while text without a terminator is
        // kept whole.
        if (text.endsWith(QChar(0)))
            text.chop(1);
        return fromString(text, static_cast<Type>(type));
    }
    if (type == Integer && bytes.size() == 4)
        return fromInteger(qFromLittleEndian<quint32>(bytes.constData()));
    RegistryValue value;
    value.m_type = type;
    value.m_bytes = bytes;
    return value;
}

QByteArray RegistryValue::rawData() const
{
    if (isString()) {
        // The zero fill supplies the terminator, as the loop writes only the characters: "A" takes
        // (1 + 1) * 2 = 4 bytes, an empty string 2.
        QByteArray bytes((m_text.size() + 1) * 2, '\0');
        for (qsizetype i = 0; i < m_text.size(); ++i)
            qToLittleEndian<quint16>(m_text.at(i).unicode(), bytes.data() + 2 * i);
        return bytes;
    }
    if (isInteger()) {
        QByteArray bytes(4, '\0');
        qToLittleEndian<quint32>(m_number, bytes.data());
        return bytes;
    }
    return m_bytes;
}

} // namespace registry
