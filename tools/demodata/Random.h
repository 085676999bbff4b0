#pragma once
// The generator's source of chance: std::mt19937_64 (whose output the C++ standard fixes) with
// distributions written here, so that one seed gives the same shop with every compiler and
// standard library.

#include <QtGlobal>

#include <random>

namespace demodata {

class Random
{
public:
    explicit Random(quint64 seed);

    // An independent generator for one part of the work, derived from this one's seed and a
    // stream number: changing how much one part draws leaves the other parts as they were.
    Random fork(quint64 stream) const;

    quint64 bits();
    // Uniform in [0, 1), 53 random bits.
    double uniform();
    // Uniform in [lo, hi).
    double uniform(double lo, double hi);
    // Uniform over lo..hi inclusive, without the bias of a plain modulo.
    qint64 integer(qint64 lo, qint64 hi);
    bool chance(double probability);
    // Exponential with the given mean.
    double exponential(double mean);
    // Uniform in the logarithm: as many values between 10 and 100 as between 100 and 1000.
    double logUniform(double lo, double hi);
    // Roughly normal (the sum of twelve uniforms), clipped to lo..hi.
    double bell(double mean, double deviation, double lo, double hi);

    template<class T> const T &pick(const T *items, qsizetype count)
    {
        return items[integer(0, count - 1)];
    }

    template<class Container> const auto &pick(const Container &items)
    {
        return items[integer(0, qint64(items.size()) - 1)];
    }

    // Fisher-Yates with this generator.
    template<class Container> void shuffle(Container &items)
    {
        for (qint64 i = qint64(items.size()) - 1; i > 0; --i) {
            const qint64 j = integer(0, i);
            std::swap(items[i], items[j]);
        }
    }

private:
    quint64 m_seed;
    std::mt19937_64 m_engine;
};

} // namespace demodata
