#pragma once
// The crafted inputs the hardening is measured against: settings files too deep, too wide or
// too large, a translation file whose constants grow without end, a script statement full of
// comments. Shared by the benchmark's cases; each generator is linear in its size.

#include <QByteArray>
#include <QString>

namespace crafted {

// A ".reg" file (UTF-8) of one section whose key lies `depth` keys below HKEY_CURRENT_USER.
QByteArray deepKeys(int depth, int nameLength = 1);
// A ".reg" file of one key holding `count` string values.
QByteArray wideValues(int count);
// A ".reg" file of one key holding `count` sub-keys.
QByteArray wideKeys(int count);
// A ".reg" file of `branches` chains of `depth` keys with names of `nameLength` characters:
// small itself, it makes a store of about branches × depth² × nameLength / 2 characters.
QByteArray longPaths(int branches, int depth, int nameLength);
// A ".reg" file of about `bytes` bytes: one key with values of 1000 characters.
QByteArray hugeFile(qint64 bytes);

// A translation file whose constant C0 expands to `fanOut` to the power `levels` copies of a
// word of `wordLength` characters, and whose section for "Crafted" shows <C0>.
QString explodingConstants(int levels, int fanOut, int wordLength = 4);

// A translation file of a chain of `count` constants, each holding the next one.
QString chainedConstants(int count);
// A translation file whose section for "Crafted" shows `count` "<" before one ">".
QString openBrackets(int count);

// A script of one statement with `comments` block comments inside it.
QString commentedStatement(int comments);
// A script whose terminator is 31 letters "a" and a "b", then one word of `length` letters
// "a": every character starts a near match.
QString nearTerminators(int length);

} // namespace crafted
