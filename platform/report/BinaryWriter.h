#pragma once
// Writes the fields of the saved-report file: little-endian numbers, doubles by their bits,
// texts and byte blocks with their length first.

#include <QByteArray>
#include <QString>

namespace report {

class BinaryWriter
{
public:
    void u8(quint8 v) { m_data.append(char(v)); }
    void u32(quint32 v);
    void i32(qint32 v) { u32(quint32(v)); }
    void i64(qint64 v);
    void f64(double v);
    void text(const QString &v);
    void bytes(const QByteArray &v);
    void raw(const QByteArray &v) { m_data.append(v); }

    const QByteArray &data() const { return m_data; }

private:
    QByteArray m_data;
};

} // namespace report
