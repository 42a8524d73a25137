#pragma once

#include <QString>
#include <exception>

namespace platform {

// The one failure type of the platform layer. The description is a sentence a user understands
// ("Cannot open /home/ann/talk.rtf: no such file"); windows show it as it stands.
struct AppError : std::exception {
    AppError(int number, QString description) : number(number), description(std::move(description)) {}
    const char* what() const noexcept override { return "platform::AppError"; }

    int number;
    QString description;
};

// Error numbers the program tells apart.
namespace errors {
inline constexpr int Cancelled = 32755; // the file dialog was cancelled
inline constexpr int FileNotFound = 53;
inline constexpr int PathAccess = 75;
inline constexpr int BadFileFormat = 321;
inline constexpr int DeviceIO = 57;
inline constexpr int OutOfMemory = 7;
} // namespace errors

} // namespace platform
