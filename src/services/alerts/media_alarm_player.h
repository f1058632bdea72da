#pragma once

#include "services/alerts/alarm_player.h"

#include <QString>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace korvanta {

// The alarm played through Qt Multimedia from a sound file. The player is made on the first ring,
// so a program that never rings never starts the media framework. A missing file or a machine
// without a sound device simply stays silent.
class MediaAlarmPlayer final : public AlarmPlayer {
public:
    // soundFile: a file path or a compiled-in resource path (":/...").
    explicit MediaAlarmPlayer(QString soundFile);
    ~MediaAlarmPlayer() override;

    // The alarm compiled into the program (korvanta_alarm_sound), ":/audio/session_alarm.mp3".
    static QString bundledSoundFile();
    // Whether the machine has a sound device at all (for telling the user why nothing rings).
    static bool hasAudioOutput();

    void playLooping() override;
    void stop() override;
    bool isPlaying() const;

private:
    QString m_soundFile;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

} // namespace korvanta
