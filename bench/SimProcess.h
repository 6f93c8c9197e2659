#pragma once

// Shared by the link benchmarks: orv-sim started on a pty link, and the link
// connected to it with the receiver's PIN check through.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include "core/link/Qel_Orv_Wr727Tx.h"

namespace SimProcess {

// Starts orv-sim with a random memory on link (plus extra options) and waits
// for its "ready" line.
inline bool start(QProcess& sim, const QString& link, const QStringList& extra = {})
{
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(QDir(QStringLiteral(CORVALD_BIN_DIR)).filePath(QStringLiteral("orv-sim")),
              QStringList{QStringLiteral("--link"), link, QStringLiteral("--random"), QStringLiteral("1")} +
                  extra);
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    while (clock.elapsed() < 30000 && sim.waitForReadyRead(1000)) {
        out += sim.readAllStandardOutput();
        if (out.contains("ready "))
            return true;
    }
    return false;
}

} // namespace SimProcess
