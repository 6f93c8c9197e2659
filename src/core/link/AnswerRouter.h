#pragma once

#include <QObject>

#include <cstdint>

struct AnswerFrame;

// Turns the link's answer frames into typed signals, one per kind, so the
// window's dispatcher and the CLI's monitor read the frames the same way.
// Frames are routed in the order they are given; nothing is kept.
class AnswerRouter : public QObject
{
    Q_OBJECT

public:
    explicit AnswerRouter(QObject* parent = nullptr);

    void route(const AnswerFrame& frame);

Q_SIGNALS:
    // T: a remote stored in the receiver; slot 0..703, button 1..4.
    void knownRemote(std::uint32_t serialWord, std::uint16_t counter, int button, int slot);
    // N: a remote the receiver does not know; button 1..4.
    void unknownRemote(std::uint32_t serialWord, std::uint16_t counter, int button);
    // V (multi false) or Q (multi true): the firmware version.
    void versionAnswer(int major, int minor, bool multi);
    // E: a block of the receiver's memory has been taken into the link's image.
    void blockAnswer();
    // L: a single remote read from the receiver.
    void remoteRead();
    // Y: the receiver accepted a written block or remote.
    void writeAccepted();
    // R: the receiver has reset.
    void resetDone();
    // Any other kind (A, B, ...), by its command byte.
    void otherAnswer(char command);
};
