#pragma once

#include <QString>

#include <functional>

class CliArguments;
class LinkSession;

// The subcommands of 'corvald-cli receiver', shared between their files.
namespace ReceiverCommands {

// The help of --port and --pin-file.
extern const char PortAndPinHelp[];

// How every command starts: the port (--port, or the only programmer found),
// the PIN (when needAccess), the connection up to Ready. body runs only on a
// connected session; its result is the exit code. Failures end here with
// their message and exit code.
int withSession(const CliArguments& args, bool needAccess, const std::function<int(LinkSession&)>& body);

// Signs off and turns the session's failure (if any) into the exit code,
// with its message on stderr.
int finish(LinkSession& session);

int info(const CliArguments& args);
int read(const CliArguments& args);
int write(const CliArguments& args);
int press(const CliArguments& args);
int monitor(const CliArguments& args);
int security(const CliArguments& args);
int reset(const CliArguments& args);
int diff(const CliArguments& args);

} // namespace ReceiverCommands
