// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace vistamond::platform {

// The kinds of failure a file, folder, registry or ini operation can have.
// Callers decide what a kind means for them; the message says, for a person,
// what failed (and for a malformed file, which file and line).
enum class FileError {
    None,
    PathFileAccess,
    AlreadyExists,
    BadFileName,
    FileNotFound,
    PermissionDenied,
    PathNotFound,
    DiskFull,
    Other,
    // A file exists and can be read but its content does not follow its
    // format (machine.ini, registry.reg); the message names file and line.
    BadFormat,
};

// A short English description of a kind, such as "file not found".
QString describe(FileError error);

// Maps a C library errno value onto the kind a Windows program would see.
FileError fileErrorFromErrno(int error);

// The outcome of an operation that gives no value: success, or a failure
// kind with a message.
class Status {
public:
    Status() = default;

    static Status success() { return {}; }
    static Status failure(FileError error, QString message = {})
    {
        Status status;
        status.m_error = error == FileError::None ? FileError::Other : error;
        status.m_message = message.isEmpty() ? describe(status.m_error) : std::move(message);
        return status;
    }
    // A failure built from errno, with the operation and the path in the text.
    static Status fromErrno(int error, const QString& what);

    bool ok() const { return m_error == FileError::None; }
    explicit operator bool() const { return ok(); }
    FileError error() const { return m_error; }
    const QString& message() const { return m_message; }

private:
    FileError m_error = FileError::None;
    QString m_message;
};

// A value, or a failure kind with a message.
template <typename T> class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    // Only a failed status may become a result; a successful one without a
    // value is turned into FileError::Other so that it is never mistaken
    // for a value.
    Result(Status failure)
        : m_status(failure.ok() ? Status::failure(FileError::Other) : std::move(failure))
    {
    }
    static Result failure(FileError error, QString message = {})
    {
        return Result(Status::failure(error, std::move(message)));
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return *m_value; }
    T& value() & { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    const T& operator*() const& { return *m_value; }
    const T* operator->() const { return &*m_value; }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }

    FileError error() const { return m_status.error(); }
    const QString& message() const { return m_status.message(); }
    const Status& status() const { return m_status; }

private:
    std::optional<T> m_value;
    Status m_status;
};

} // namespace vistamond::platform
