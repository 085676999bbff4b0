#pragma once
// The bounds of the store: how deep, wide and large its tree and files may grow. Every way
// into the store keeps to them, so that any file it writes it can read again and a crafted
// file can exhaust neither the stack, the memory nor the time of the program reading it.

#include <QtGlobal>

namespace registry {

struct RegistryLimits
{
    // Keys below HKEY_CURRENT_USER on one path, and the length of one key's name: those of
    // the Windows registry, so that every file of its editor within them is taken.
    static constexpr qsizetype MaxDepth = 512;
    static constexpr qsizetype MaxKeyNameLength = 255;
    static constexpr qsizetype MaxValueNameLength = 16383;
    // Bytes of one value's data (a string's UTF-16 with its terminating NUL).
    static constexpr qsizetype MaxValueSize = 1 << 20;
    // Values and sub-keys of one key.
    static constexpr qsizetype MaxValues = 16384;
    static constexpr qsizetype MaxSubKeys = 16384;
    // Bytes of a ".reg" file read (the store's own or one imported): twice the store's
    // largest file, as an export of the whole store in UTF-16 is about twice its size.
    static constexpr qint64 MaxFileSize = qint64(64) << 20;
    // Bytes of the store's file as written (UTF-8).
    static constexpr qint64 MaxStoreSize = qint64(32) << 20;
};

} // namespace registry
