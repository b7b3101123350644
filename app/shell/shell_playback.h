#pragma once
// TShellPlayback: the program's one MIDI manager and everything that plays through it: the
// score window's play, record and staff play (the frame's side of TScoreWindowHost), Stop and
// halt, the pause, the play timer's step, the sequencer's messages (queued calls into the UI
// thread), the notes entered in the editor and played on the piano, and MIDI input. It tells
// the status bar and the piano bar what plays (TPlaybackState, TPlaybackKeys).
//
// Devices: the system's catalog (the built-in synthesizer and the ALSA sequencer ports). With
// the environment variable KVT_SYNTH_WAV naming a file, the synthesizer renders into that WAV
// file in place of the audio device; each play (or recording) is one take of it, written when
// play halts.
//
// Ports follow "MidiPortUsage": 0 opens them while the program is active, 1 only while
// playing (and while a live note sounds), 2 with the frame's first step (OpenPortsAtStart)
// for good. "PlayDelay" seconds of countdown precede play.
//
// Made by the application object with the frame, once; it outlives every score window. UI
// thread only (the sequencer's threads reach it only through queued calls).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/dialogs/options/midi_port_choices.h"
#include "app/editor/entered_note_output.h"
#include "app/editor/midi_device_messages.h"
#include "app/shell/playback_keys.h"
#include "app/shell/playback_sounding_keys.h"
#include "app/shell/playback_state.h"
#include "midi/devices/kv_midi.h"
#include "midi/play/midi_playback_service.h"

namespace kvt {

class TAlertLog;
class TAppOptions;
class TMidiDeviceCatalog;
class TKVTImportData;
class TMidiFileBuf;
class TMidiManager;
class TMidiTimer;
class TMidiUiPost;
class TMusicScore;
class TScoreDocument;
class TScoreMidiPlayer;
class TSteadyMidiClock;
class TSysInfo;
class TSystemMidiCatalog;
struct TServices;

// What the playback asks of the frame around it.
class TPlaybackFrame {
public:
  virtual ~TPlaybackFrame() = default;
  // The frame's timer 1 at its play rhythm (70 ms) / back at its idle rhythm.
  virtual void StartPlayTimer() = 0;
  virtual void RestoreIdleTimer() = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  // A message box (tools/message_box_service.h's type word); the button's id.
  virtual int MessageBox(uint32_t type, const std::string& caption, const std::string& text) = 0;
  // Runs the options dialog opened on the page (Yes to a device question).
  virtual void ShowOptions(TOptionsPage page) = 0;
  // The playing document's window follows the play position (repaints its highlight, scrolls
  // when the options chase); end: play stopped.
  virtual void FollowPlay(TScoreDocument& document, bool end) = 0;
  // A halted recording left music (TShellPlayback::RecordingData): open it or hand it to the
  // window that recorded.
  virtual void RecordingEnded(TScoreDocument& recorded) = 0;
};

class TShellPlayback final : public TMidiPlaybackService,
                             public TPlaybackState,
                             public TPlaybackKeys,
                             public TLiveNoteOutput,
                             public TPlayedNoteRecorder,
                             public TEnteredNoteOutput,
                             private TMidiSeqReceiver {
public:
  // catalog: the devices (null: the system's, with KVT_SYNTH_WAV as above). The settings,
  // alert log and options are the application's and outlive the object.
  TShellPlayback(TSysInfo& settings, TAlertLog& alerts, const TAppOptions& options,
                 std::unique_ptr<TMidiDeviceCatalog> catalog = nullptr);
  ~TShellPlayback() override;
  TShellPlayback(const TShellPlayback&) = delete;
  TShellPlayback& operator=(const TShellPlayback&) = delete;

  // The frame that runs the timer and shows the status; null detaches it (the frame's end).
  void SetFrame(TPlaybackFrame* frame) { this->frame = frame; }
  TMidiManager& Manager() { return *manager; }
  // The services' playback service becomes this object (the manager's answers; a pause
  // toggled through it is told to the observers).
  void InstallPlaybackService(TServices& services);
  // The frame's first step: the ports open unless "MidiPortUsage" is 1.
  void OpenPortsAtStart();
  // The program became active or inactive. Only with "MidiPortUsage" 0: active, the ports
  // open (a port that fails is reported); inactive, play halts and the ports close.
  void ApplicationActiveChanged(bool active);

  // --- the score window's side (TScoreWindowHost)
  bool HasPlayDevices();
  // Opens the ports; failures as the window reports them.
  bool OpenPlayDevices(bool record, bool& inputFailed);
  bool HasRecordSource();
  // Timed by the sequencer, as the input port's notes are.
  bool RecordPlayedNote(uint32_t shortMsg) override;
  // Compiles the score from startTick; soloStaff >= 0 sounds that staff alone. False when
  // the play buffer overflowed (what fits plays).
  bool CompilePlay(TMusicScore& score, int32_t startTick, int soloStaff);
  // Starts the compiled buffer; false (and halted) when the sequencer does not start.
  bool StartPlay(TScoreDocument& document, int32_t startTick, bool record);
  // The item index the player stands at on a staff of the playing score; -1 otherwise.
  int PlayedItem(const TMusicScore& score, int staffIndex) const;
  // --- TMidiPlaybackService
  int32_t GetPlayTick() const override;
  int64_t GetSongTimeMs() const override;
  bool IsPlaying() const override;
  bool IsPaused() const override;
  // Only while a score plays.
  bool IsRecording() const override;
  void TogglePause() override;
  // "ChasePlayingNotes": the playing window follows the play position.
  bool ChasesPlay() const;

  // --- the frame's commands
  // Stop (F6): halts play; with nothing playing, three quick presses offer the MIDI reset.
  // nowMs: the monotonic clock's time of the press.
  void CmStop(int64_t nowMs);
  // Halt (Escape, the end of the data, closing a playing window).
  void HaltPlay();
  // Timer 1's step while a score plays.
  void OnPlayTimer();

  // --- TPlaybackState
  TPlayState State() const override;
  TScoreDocument* PlayingDocument() const override { return playing; }
  int64_t PlayTimeMs() const override;
  int64_t PlayLengthMs() const override;
  int CountdownSeconds() const override;
  bool SeekToMs(int64_t ms) override;
  // --- TPlaybackKeys
  TMidiKeySet SoundingKeys(int device, int channel) const override {
    return sounding.Keys(device, channel);
  }
  // --- TLiveNoteOutput (the piano) and TEnteredNoteOutput (the editor)
  void NoteOn(int device, int channel, int key, int velocity) override;
  void NoteOff(int device, int channel, int key) override;
  void PlayEnteredNote(int device, int channel, int key, int velocity, int milliseconds) override;
  // Bank select (controllers 0 and 32) and program change, as the instrument has them.
  void SetEnteredNotePatch(int device, int channel, const TInstrumentDef& instrument) override;

  // The last recording, for its conversion into a score or a staff: track 0 holds what was
  // played in (ticks); null before any recording or when nothing was recorded.
  TKVTImportData* RecordingData();

private:
  friend class TShellMidiPortChoices;
  void OnSequencerMessage(int message) override;
  bool PortsOnlyWhilePlaying() const;
  // Opens the ports for a live note when they are closed; true when they are open now.
  bool EnsurePortsForLive();
  void SendChannelMessage(int device, int channel, int command, int data1, int data2);
  // Moves what was played in into the recording.
  void DrainRecording();
  // Moves the shown keys to the play position.
  void FollowKeys();

  TSysInfo& settings;
  TAlertLog& alerts;
  const TAppOptions& options;
  std::unique_ptr<TSteadyMidiClock> clock;
  std::unique_ptr<TMidiTimer> timer;
  std::unique_ptr<TMidiUiPost> post;
  std::unique_ptr<TMidiDeviceCatalog> catalog;
  TSystemMidiCatalog* systemCatalog = nullptr;  // the catalog when it is the system's
  std::unique_ptr<TMidiManager> manager;
  std::unique_ptr<TScoreMidiPlayer> player;
  std::unique_ptr<TMidiFileBuf> buffer;
  std::unique_ptr<TKVTImportData> recording;
  TPlaybackFrame* frame = nullptr;
  TScoreDocument* playing = nullptr;
  TSoundingKeys sounding;
  int64_t startMs = 0;  // song time of the start tick
  int64_t lastStopPress = -1000000;
  int stopPresses = 0;
  int liveHeld = 0;                           // live notes sounding (the ports stay open for them)
  std::array<int, 16 * 16 * 128> liveKeys{};  // the count of each, per device, channel and key
  // Entered notes still sounding, each stopped by its own single-shot timer.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

// --- the options dialog's device choices, over the playback's manager
// TShellMidiPortChoices: the Midi and Record pages' view of the program's MIDI manager. The
// devices in use are the configured output ports, or the synthesizer (the first device) when
// none is configured. Closing halts play; reopening takes the new ports, stores them and opens
// them only when they were open before (the port usage option decides the rest). The echo
// device is one of the ports in use; a device not among them echoes on port 0.
class TShellMidiPortChoices final : public TMidiPortChoices {
public:
  explicit TShellMidiPortChoices(TShellPlayback& playback);
  std::vector<std::string> OutputDevices() const override;
  std::vector<std::string> UsedOutputs() const override;
  void ClosePorts() override;
  void ReopenPorts(const std::vector<std::string>& used) override;
  std::vector<std::string> InputDevices() const override;
  TMidiInputChoice Input() const override;
  void SetInput(const TMidiInputChoice& choice) override;
  std::string SoundFont() const override;
  void SetSoundFont(const std::string& path) override;

private:
  TShellPlayback& playback;
  bool wasOpen;
};

}  // namespace kvt
