#pragma once

#include <QString>
#include <exception>

namespace office {

// Why an office file cannot be opened. The reason completes "the file is damaged (…)" or, for a
// file that is sound but more than a script can be, "the file is too large to open (…)"; the
// loader turns it into the message the operator sees, naming the file.
struct Unreadable : std::exception {
    enum class Kind { Damaged, TooLarge };

    Unreadable(Kind kind, QString reason) : kind(kind), reason(std::move(reason)) {}
    const char* what() const noexcept override { return "office::Unreadable"; }

    Kind kind;
    QString reason;
};

[[noreturn]] inline void damaged(const QString& reason) { throw Unreadable(Unreadable::Kind::Damaged, reason); }
[[noreturn]] inline void tooLarge(const QString& reason) { throw Unreadable(Unreadable::Kind::TooLarge, reason); }

} // namespace office
