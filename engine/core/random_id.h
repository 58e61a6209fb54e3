#pragma once
// Record ids: 32 lowercase hexadecimal digits made from 16 cryptographically strong random
// bytes (QRandomGenerator::system(), the operating system's generator).
#include <QByteArray>
#include <QString>

namespace random_id {

// A new id, e.g. "3f2a9c0e5b7d41a8b6c2e9f0d1a4b7c3".
QString generate();

// `count` strong random bytes.
QByteArray bytes(int count);

// True when `id` has the form generate() produces (32 hex digits, either case).
bool is_valid(const QString& id);

}  // namespace random_id
