/*
 * Appends each value to one growing byte array, the wider numbers in little-endian order; a double
 * goes through i64 as its bit pattern, a text through bytes as UTF-8.
 */
#include "platform/report/BinaryWriter.h"

#include <QtEndian>
#include <cstring>

namespace report {

void BinaryWriter::u32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    m_data.append(b, 4);
}

void BinaryWriter::i64(qint64 v)
{
    char b[8];
    qToLittleEndian(v, b);
    m_data.append(b, 8);
}

void BinaryWriter::f64(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    i64(qint64(bits));
}

void BinaryWriter::text(const QString &v)
{
    bytes(v.toUtf8());
}

void BinaryWriter::bytes(const QByteArray &v)
{
    u32(quint32(v.size()));
    m_data.append(v);
}

} // namespace report
