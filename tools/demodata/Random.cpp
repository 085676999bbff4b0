/*
 * Shapes the output of one 64-bit engine into ranges, probabilities and distributions. Everything
 * drawn passes through bits(), and most distributions are built on uniform(), so each call moves
 * the same engine forward. Seeds are scrambled by mix() before use, which keeps neighbouring seeds
 * from giving related sequences.
 */
#include "tools/demodata/Random.h"

#include <cmath>

namespace demodata {

namespace {

// SplitMix64: spreads related seeds (seed, stream) far apart.
quint64 mix(quint64 x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

} // namespace

Random::Random(quint64 seed) : m_seed(seed), m_engine(mix(seed)) {}

// Works from the stored seed and not from the engine, so the same stream number gives the same
// generator however much has been drawn already.
Random Random::fork(quint64 stream) const
{
    return Random(mix(m_seed ^ mix(stream + 0x5851F42D4C957F2DULL)));
}

quint64 Random::bits()
{
    return m_engine();
}

double Random::uniform()
{
    // The shift leaves 53 bits, as many as a double holds exactly, and the factor is 2 to the
    // power -53; the largest result therefore stays below 1.
    return double(bits() >> 11) * (1.0 / 9007199254740992.0);
}

double Random::uniform(double lo, double hi)
{
    return lo + (hi - lo) * uniform();
}

qint64 Random::integer(qint64 lo, qint64 hi)
{
    if (hi <= lo)
        return lo;
    const quint64 range = quint64(hi - lo) + 1;
    if (range == 0) // the whole 64-bit range
        return qint64(bits());
    // Reject the top values that would make some results more likely than others.
    const quint64 limit = ~quint64(0) - (~quint64(0) % range + 1) % range;
    quint64 x = bits();
    while (x > limit)
        x = bits();
    return lo + qint64(x % range);
}

bool Random::chance(double probability)
{
    return uniform() < probability;
}

double Random::exponential(double mean)
{
    // uniform() never reaches 1, so the logarithm's argument stays above zero and the result is
    // finite.
    return -mean * std::log1p(-uniform());
}

double Random::logUniform(double lo, double hi)
{
    return lo * std::exp(uniform() * std::log(hi / lo));
}

double Random::bell(double mean, double deviation, double lo, double hi)
{
    double sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += uniform();
    // Twelve uniforms have mean 6 and variance 1, so subtracting 6 is all the standardising
    // needed.
    const double value = mean + (sum - 6.0) * deviation;
    return value < lo ? lo : (value > hi ? hi : value);
}

} // namespace demodata
