/*
 * Picks a signal by the frame's command byte and fills its arguments from the frame's accessors,
 * which expect a frame the link's handler has already changed in place. Kinds without their own
 * case leave through otherAnswer.
 */
#include "core/link/AnswerRouter.h"

#include "core/link/AnswerFrame.h"

AnswerRouter::AnswerRouter(QObject* parent) : QObject(parent) {}

void AnswerRouter::route(const AnswerFrame& frame)
{
    switch (frame.command()) {
    case 'T':
        Q_EMIT knownRemote(frame.serialWord(), frame.counter(), frame.button(), frame.slot());
        break;
    case 'N':
        Q_EMIT unknownRemote(frame.serialWord(), frame.counter(), frame.button());
        break;
    case 'V':
    case 'Q':
        // One byte carries both numbers: 0x23 gives major 2, minor 3.
        Q_EMIT versionAnswer(frame.versionByte() >> 4, frame.versionByte() & 0x0F, frame.command() == 'Q');
        break;
    case 'E':
        Q_EMIT blockAnswer();
        break;
    case 'L':
        Q_EMIT remoteRead();
        break;
    case 'Y':
        Q_EMIT writeAccepted();
        break;
    case 'R':
        Q_EMIT resetDone();
        break;
    default:
        Q_EMIT otherAnswer(frame.command());
        break;
    }
}
