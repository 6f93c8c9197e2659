#pragma once

#include <QString>

#include <functional>

#include "cli/LinkArguments.h"

class LinkSession;

// The subcommands of 'corvald-cli receiver', shared between their files.
namespace ReceiverCommands {

// The port to use: --port, or the only programmer found. False with a
// message and exit code when there is none or the choice is not clear.
bool choosePort(const LinkArguments& args, QString* port, int* exitCode);

// Connects, checks the PIN when needRead access (all but info), and reports
// the failure when there is one. False when the command must end with
// session.failureCode().
bool connect(LinkSession& session, const LinkArguments& args, bool needAccess);

// Signs off and turns the session's failure (if any) into the exit code,
// with its message on stderr.
int finish(LinkSession& session);

// How every command starts: the port, the session, the connection (and the
// PIN check when needAccess). body runs only on a connected session and ends
// it with finish(); a failure before that ends here.
int withSession(const LinkArguments& args, bool needAccess, const std::function<int(LinkSession&)>& body);

int info(const LinkArguments& args);
int read(const LinkArguments& args);
int write(const LinkArguments& args);
int press(const LinkArguments& args);
int monitor(const LinkArguments& args);

} // namespace ReceiverCommands
