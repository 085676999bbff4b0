#pragma once
// Reads the fields BinaryWriter wrote, checking every length against what is left: a file cut
// short or a count larger than the file can hold ends the reading with an error instead of a
// huge allocation or a read past the end.

#include <QByteArray>
#include <QString>
#include <functional>

namespace report {

class BinaryReader
{
public:
    // fail is called (and must throw) when the data ends too early or a length is impossible.
    BinaryReader(const QByteArray &data, std::function<void()> fail);

    quint8 u8();
    quint32 u32();
    qint32 i32() { return qint32(u32()); }
    qint64 i64();
    double f64();
    QString text();
    QByteArray bytes();
    // A count of items each at least minItemBytes long: no more than the data left can hold.
    int count(int minItemBytes);
    qsizetype remaining() const { return m_data.size() - m_pos; }

private:
    void need(qsizetype n);

    const QByteArray &m_data;
    qsizetype m_pos = 0;
    std::function<void()> m_fail;
};

} // namespace report
