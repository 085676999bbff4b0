#pragma once
// A set of dataset conditions (TrDBOption), bit i standing for option i, as the data actions
// and buttons keep their Positive and Negative conditions.

#include "ui/TrDBAction.h"

#include <QMetaType>
#include <initializer_list>

class TrDBOptionSet
{
public:
    constexpr TrDBOptionSet() = default;
    constexpr TrDBOptionSet(std::initializer_list<TrDBOption> options)
    {
        for (TrDBOption o : options)
            m_bits |= bit(o);
    }
    static constexpr TrDBOptionSet fromBits(quint32 bits)
    {
        TrDBOptionSet s;
        s.m_bits = bits & ((1u << TrDBOptionCount) - 1);
        return s;
    }

    constexpr quint32 bits() const { return m_bits; }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr bool contains(TrDBOption option) const { return (m_bits & bit(option)) != 0; }
    constexpr TrDBOptionSet &insert(TrDBOption option)
    {
        m_bits |= bit(option);
        return *this;
    }
    constexpr TrDBOptionSet &remove(TrDBOption option)
    {
        m_bits &= ~bit(option);
        return *this;
    }
    friend constexpr bool operator==(TrDBOptionSet, TrDBOptionSet) = default;

private:
    static constexpr quint32 bit(TrDBOption option) { return 1u << int(option); }
    quint32 m_bits = 0;
};

Q_DECLARE_METATYPE(TrDBOptionSet)
