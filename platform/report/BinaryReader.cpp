/*
 * Reads little-endian numbers and length-prefixed data in sequence, checking what remains before
 * the position moves.
 */
#include "platform/report/BinaryReader.h"

#include <QtEndian>
#include <cstring>

namespace report {

BinaryReader::BinaryReader(const QByteArray &data, std::function<void()> fail)
    : m_data(data), m_fail(std::move(fail))
{}

// The readers go on without a second check, so the fail function has to throw. A large length can
// turn negative where qsizetype has 32 bits.
void BinaryReader::need(qsizetype n)
{
    if (n < 0 || n > remaining())
        m_fail();
}

quint8 BinaryReader::u8()
{
    need(1);
    return quint8(m_data[m_pos++]);
}

quint32 BinaryReader::u32()
{
    need(4);
    const quint32 v = qFromLittleEndian<quint32>(m_data.constData() + m_pos);
    m_pos += 4;
    return v;
}

qint64 BinaryReader::i64()
{
    need(8);
    const qint64 v = qFromLittleEndian<qint64>(m_data.constData() + m_pos);
    m_pos += 8;
    return v;
}

double BinaryReader::f64()
{
    const quint64 bits = quint64(i64());
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

QByteArray BinaryReader::bytes()
{
    const quint32 n = u32();
    need(qsizetype(n));
    QByteArray out = m_data.mid(m_pos, qsizetype(n));
    m_pos += qsizetype(n);
    return out;
}

QString BinaryReader::text()
{
    return QString::fromUtf8(bytes());
}

// Refuses a count before the caller allocates for it: 1000 items of 8 bytes need 8000 bytes left.
int BinaryReader::count(int minItemBytes)
{
    const quint32 n = u32();
    if (qint64(n) * std::max(1, minItemBytes) > remaining())
        m_fail();
    return int(n);
}

} // namespace report
