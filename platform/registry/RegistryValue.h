#pragma once
// One typed value of the store, kept the way the registry keeps it: a string (REG_SZ or
// REG_EXPAND_SZ), a 32-bit integer (REG_DWORD), binary data (REG_BINARY), or the raw bytes of
// any other registry type that an imported file carried (multi-strings, 64-bit numbers, ...).

#include <QByteArray>
#include <QString>

namespace registry {

class RegistryValue
{
public:
    // The registry's own type codes, so a value keeps its type through export and import.
    enum Type : quint32
    {
        None = 0,
        String = 1,       // REG_SZ
        ExpandString = 2, // REG_EXPAND_SZ
        Binary = 3,       // REG_BINARY
        Integer = 4,      // REG_DWORD
        MultiString = 7,  // REG_MULTI_SZ, kept as raw UTF-16LE bytes
        Qword = 11        // REG_QWORD, kept as raw little-endian bytes
    };

    RegistryValue() = default;
    static RegistryValue fromString(const QString &text, Type type = String);
    static RegistryValue fromInteger(quint32 number);
    static RegistryValue fromBinary(const QByteArray &bytes);
    // Any type code with its data as the registry stores it: REG_SZ and REG_EXPAND_SZ bytes
    // are UTF-16LE with one terminating NUL, REG_DWORD four little-endian bytes (other sizes
    // keep the value as raw bytes of that type).
    static RegistryValue fromRaw(quint32 type, const QByteArray &bytes);

    quint32 type() const { return m_type; }
    bool isString() const { return m_type == String || m_type == ExpandString; }
    bool isInteger() const { return m_type == Integer; }

    QString text() const { return m_text; }     // for String and ExpandString
    quint32 number() const { return m_number; } // for Integer
    // The data as the registry stores it: UTF-16LE with its terminating NUL for strings,
    // four little-endian bytes for an integer, the bytes themselves otherwise.
    QByteArray rawData() const;

    bool operator==(const RegistryValue &other) const = default;

private:
    quint32 m_type = None;
    QString m_text;
    quint32 m_number = 0;
    QByteArray m_bytes;
};

} // namespace registry
