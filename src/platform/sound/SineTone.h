#pragma once

#include <QAudioFormat>
#include <QByteArray>

// PCM samples of a sine tone in the given format (8-bit unsigned, 16- or
// 32-bit signed or float, any channel count), with short fades at both ends so
// the tone starts and stops without a click. Empty for a format that has no
// sample rate or sample type, or a non-positive pitch or length.
QByteArray makeSineTone(const QAudioFormat& format, int hz, int ms);
