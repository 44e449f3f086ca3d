// Failures before the message loop runs. They end the program through one
// last-resort report: a task-modal error box captioned "アプリケーション エラー"
// that names the error's class, the module and the code address, then the
// message; the process then exits with code 1.
#pragma once

#include <stdexcept>
#include <string>

namespace zelvato::win32 {

class StartupError : public std::runtime_error {
public:
    // class_name: the kind of failure as the report names it (EConvertError,
    // EInvalidOperation, EOSError). The code address is where the error was
    // raised, taken from the caller of this constructor.
    [[gnu::noinline]] StartupError(std::string class_name, const std::string& message);

    const std::string& ClassName() const { return class_name_; }
    const void* Address() const { return address_; }

private:
    std::string class_name_;
    const void* address_;
};

// The messages of the three start-up failures of preview mode.
StartupError NotAnInteger(const std::string& text);
StartupError NoParentWindow(const std::string& control_name);
StartupError SystemError(unsigned long code);

// The system's own description of an error code, without trailing blanks,
// line ends and full stops.
std::string SystemErrorMessage(unsigned long code);

// The complete text of the report: the first line names the class, module
// and address, the second is the message with a final full stop.
std::wstring StartupReportText(const StartupError& error);

// Shows the report. The caller then exits with code 1.
void ReportStartupFailure(const StartupError& error);

}  // namespace zelvato::win32
