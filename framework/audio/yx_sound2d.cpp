/*
 * Plays music and effects through one player component per runtime and keeps what the static calls
 * share in that runtime's state. A static call finds the player there and hands over to it; the
 * name forms first add the prefix and load the clip through the loader, so a loader has to be set
 * before they can play. An effect start takes over a finished source from the table or adds one,
 * and files it under a new id by which later calls stop, pause or query it. A repeated cleanup
 * destroys finished extra sources.
 */
#include "framework/audio/yx_sound2d.h"

#include <stdexcept>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "framework/storage/game_prefs.h"
#include "framework/storage/pref_keys.h"

namespace {

// What the game keeps in statics for the whole process, kept per run.
struct SoundPlayerState {
  eng::Ref<YxSound2D> instance;
  std::string audioClipPathPrefix;
  std::string s_lastPlayingBgMusicName;
  eng::Multicast<bool> onMute;
  AudioClipLoader loader;
};

// Gives nullptr without a runtime, so that static calls can do nothing instead of failing; State()
// serves callers that need the state itself, and throws.
SoundPlayerState* FindState() {
  eng::Runtime* rt = eng::Runtime::Current();
  return rt ? &rt->Service<SoundPlayerState>() : nullptr;
}

SoundPlayerState& State() {
  SoundPlayerState* state = FindState();
  if (!state) throw std::logic_error("YxSound2D: no runtime is current");
  return *state;
}

YxSound2D* Player() {
  SoundPlayerState* state = FindState();
  return state ? state->instance.Get() : nullptr;
}

void SetListenerVolumeFor(bool mute) { eng::AudioListener::SetVolume(mute ? 0.0f : 1.0f); }

std::string NotFoundMessage(const std::string& name) { return "YxSound2D: not found audio clip " + name; }

}  // namespace

void YxSound2D::Describe(eng::TypeBuilder<YxSound2D>& b) {
  // OnStart schedules the cleanup by this text, so the two names have to stay equal.
  b.Method("CheckEffectAudioSource", &YxSound2D::CheckEffectAudioSource);
}

// --- the run's player and shared state ---

YxSound2D* YxSound2D::Instance() { return Player(); }

std::string& YxSound2D::audioClipPathPrefix() { return State().audioClipPathPrefix; }

eng::Multicast<bool>& YxSound2D::OnMuteCallback() { return State().onMute; }

void YxSound2D::SetClipLoader(AudioClipLoader loader) { State().loader = std::move(loader); }

eng::AudioClip* YxSound2D::LoadClip(const std::string& path) {
  SoundPlayerState* state = FindState();
  return state && state->loader ? state->loader(path) : nullptr;
}

// --- mute ---

bool YxSound2D::Mute() { return GamePrefs().GetInt(pref_keys::kSoundMute, 0) == 1; }

void YxSound2D::SetMute(bool mute) {
  eng::Preferences& prefs = GamePrefs();
  // Stored before the callbacks run, so a handler that reads Mute() sees the new value.
  prefs.SetInt(pref_keys::kSoundMute, mute ? 1 : 0);
  prefs.Save();
  SetListenerVolumeFor(mute);
  OnMuteCallback().Invoke(mute);
}

// --- music ---

void YxSound2D::PlayBackgroundMusic(const std::string& audioClip, float volume) {
  SoundPlayerState* state = FindState();
  // Names are compared without the prefix. The new name is stored only once its clip is found, so
  // a request that failed can be repeated.
  if (!state || audioClip == state->s_lastPlayingBgMusicName) return;
  eng::AudioClip* clip = LoadClip(state->audioClipPathPrefix + audioClip);
  if (!clip) {
    eng::LogInfo(NotFoundMessage(audioClip));
    return;
  }
  state->s_lastPlayingBgMusicName = audioClip;
  if (YxSound2D* player = Player()) player->StartMusic(clip, volume);
}

// Unlike the name form, this one does not compare with the remembered name: passing the clip that
// is already playing starts it again.
void YxSound2D::PlayBackgroundMusic(eng::AudioClip* audioClip, float volume) {
  YxSound2D* player = Player();
  if (!player) return;
  if (!eng::Check(audioClip != nullptr, "YxSound2D: no audio clip to play as music", eng::LogLevel::Warning)) return;
  // Remembered so that a later request by name for other music is not taken for this one.
  State().s_lastPlayingBgMusicName = audioClip->GetName();
  player->StartMusic(audioClip, volume);
}

void YxSound2D::StartMusic(eng::AudioClip* clip, float volume) {
  eng::AudioSource* source = m_bgAudioSource.Get();
  if (!source) return;
  source->SetClip(clip);
  source->SetVolume(volume);
  // A paused source would only resume: the new music starts from its beginning instead.
  source->PlayDelayed(0);
}

void YxSound2D::PauseBackgroundMusic() {
  YxSound2D* player = Player();
  if (eng::AudioSource* source = player ? player->m_bgAudioSource.Get() : nullptr) source->Pause();
}

void YxSound2D::ResumeBackgroundMusic() {
  YxSound2D* player = Player();
  eng::AudioSource* source = player ? player->m_bgAudioSource.Get() : nullptr;
  if (source && source->Clip()) source->Play();
}

// --- effects ---

int YxSound2D::PlayEffect(const std::string& audioClip, bool loop, float volume, float delay,
                          std::string_view sound_key) {
  SoundPlayerState* state = FindState();
  eng::AudioClip* clip = state ? LoadClip(state->audioClipPathPrefix + audioClip) : nullptr;
  if (!clip) {
    eng::LogWarning(NotFoundMessage(audioClip));
    return -1;
  }
  return PlayEffect(clip, loop, volume, delay, sound_key);
}

int YxSound2D::PlayEffect(eng::AudioClip* audioClip, bool loop, float volume, float delay,
                          std::string_view sound_key) {
  YxSound2D* player = Player();
  return player ? player->PlayNewEffect(audioClip, loop, volume, delay, sound_key) : -1;
}

void YxSound2D::PlayEffectOneShot(const std::string& audioClip, float volume, std::string_view sound_key) {
  if (!Player()) return;
  eng::AudioClip* clip = LoadClip(State().audioClipPathPrefix + audioClip);
  if (!clip) {
    eng::LogWarning(NotFoundMessage(audioClip));
    return;
  }
  PlayEffectOneShot(clip, volume, sound_key);
}

void YxSound2D::PlayEffectOneShot(eng::AudioClip* audioClip, float volume, std::string_view sound_key) {
  YxSound2D* player = Player();
  eng::AudioSource* source = player ? player->m_bgAudioSource.Get() : nullptr;
  // The music source carries the sound, so no effect source is taken up, and StopEffect and
  // StopAllEffect do not reach it.
  if (source) source->PlayOneShot(audioClip, volume, eng::SoundLabel{std::string(sound_key), -1});
}

void YxSound2D::StopAllEffect() {
  if (YxSound2D* player = Player()) player->StopAllEffectImmediate();
}

void YxSound2D::StopEffect(int effectId) {
  YxSound2D* player = Player();
  // Lets callers pass on the -1 of a failed start without checking it.
  if (effectId >= 0 && player) player->StopEffectImmediate(effectId);
}

bool YxSound2D::IsPlaying(int effectId) {
  const PlayingEffectInfo* info = FindEffect(effectId);
  return info && SourcePlaying(*info);
}

void YxSound2D::PauseEffect(int effectId) {
  YxSound2D* player = Player();
  PlayingEffectInfo* info = player ? player->Entry(effectId) : nullptr;
  if (!info) return;
  if (eng::AudioSource* source = info->Source.Get()) source->Pause();
  // This flag is what keeps Reusable from giving the paused effect's source to another one.
  info->IsPause = true;
}

void YxSound2D::ResumeEffect(int effectId) {
  YxSound2D* player = Player();
  PlayingEffectInfo* info = player ? player->Entry(effectId) : nullptr;
  if (!info) return;
  eng::AudioSource* source = info->Source.Get();
  // A stopped pool effect may still have its entry but has no clip: then only the flag is cleared.
  if (source && source->Clip()) source->Play();
  info->IsPause = false;
}

const YxSound2D::PlayingEffectInfo* YxSound2D::FindEffect(int effectId) {
  YxSound2D* player = Player();
  return player ? player->QueryEffect(effectId) : nullptr;
}

// --- the listener ---

void YxSound2D::RemoveAudioListener() {
  if (YxSound2D* player = Player()) player->DeleteAudioListener();
}

void YxSound2D::CreateAudioListener() {
  if (YxSound2D* player = Player()) player->InitAudioListener();
}

void YxSound2D::InitAudioListener() {
  if (!m_audioListener) m_audioListener = GetObject().AddComponent<eng::AudioListener>();
}

void YxSound2D::DeleteAudioListener() {
  if (m_audioListener) GetRuntime().Destroy(m_audioListener.Get());
  // Cleared at once, so that InitAudioListener can add a fresh listener straight after, whenever
  // the destruction takes effect.
  m_audioListener.Reset();
}

// --- the player ---

void YxSound2D::OnCreate() {
  SoundPlayerState& state = State();
  // The first live player keeps the place. A later one returns before it gets a music source or
  // listener, and its m_isPlayer stays false, so OnStart schedules no cleanup for it.
  if (state.instance) return;
  state.instance = this;
  m_isPlayer = true;
  InitAudioListener();
  // SetMute acts only when it is called, so a mute stored earlier has to be applied to the new
  // player here.
  eng::AudioSystem::Of(GetRuntime()).SetListenerVolume(Mute() ? 0.0f : 1.0f);
  eng::AudioSource* music = GetObject().AddComponent<eng::AudioSource>();
  music->SetLoop(true);
  music->SetPlayOnAwake(false);
  m_bgAudioSource = music;
}

void YxSound2D::OnStart() {
  if (m_isPlayer) InvokeRepeating("CheckEffectAudioSource", 1, 1);
}

float YxSound2D::Now() const { return GetRuntime().GetClock().RealTimeSinceStartup(); }

bool YxSound2D::SourcePlaying(const PlayingEffectInfo& info) {
  const eng::AudioSource* source = info.Source.Get();
  return source && source->IsPlaying();
}

// A source that is gone is never taken again; the cleanup drops its entry.
bool YxSound2D::Reusable(const PlayingEffectInfo& info, float now) {
  // The pause flag is tested on its own, so a paused effect keeps its source even if that source
  // reports no playback. The minimum time protects a source that was only just started: one
  // started at 5.0 is not free at 5.05, but can be at 5.2.
  return info.Source && !SourcePlaying(info) && !info.IsPause && now - info.StartTime > EFFECT_MIN_PLAY_TIME;
}

int YxSound2D::PlayNewEffect(eng::AudioClip* clip, bool loop, float volume, float delay, std::string_view sound_key) {
  if (!eng::Check(clip != nullptr, "YxSound2D: no audio clip to play as an effect", eng::LogLevel::Warning)) return -1;
  const float now = Now();
  PlayingEffectInfo info;
  auto reuse = m_allEffectDict.begin();
  while (reuse != m_allEffectDict.end() && !Reusable(reuse->second, now)) ++reuse;
  if (reuse != m_allEffectDict.end()) {
    // The entry is taken out and filed again under a new id, so a caller still holding the old id
    // cannot stop or pause the new sound.
    info = reuse->second;
    m_allEffectDict.erase(reuse);
  } else {
    eng::AudioSource* source = GetObject().AddComponent<eng::AudioSource>();
    source->SetPlayOnAwake(false);
    info.Source = source;
    // The size is read before the new entry goes in, so the first two sources (sizes 0 and 1) join
    // the pool. With 1025 and 1026 both busy, a third start sees size 2 and gets an extra source
    // under 1027; had 1025 been finished, its source would be taken instead.
    info.IsInPool = m_allEffectDict.size() < static_cast<std::size_t>(EFFECT_SOURCE_POOL_SIZE);
  }
  info.StartTime = now;
  info.KeyEffectId = ++m_lastEffectId;
  eng::AudioSource& source = *info.Source;
  source.SetLoop(loop);
  source.SetClip(clip);
  source.SetVolume(volume);
  source.PlayDelayed(delay, eng::SoundLabel{std::string(sound_key), info.KeyEffectId});
  m_allEffectDict.emplace(info.KeyEffectId, info);
  return info.KeyEffectId;
}

void YxSound2D::DestroySource(const PlayingEffectInfo& info) {
  if (eng::AudioSource* source = info.Source.Get()) GetRuntime().Destroy(source);
}

void YxSound2D::StopEffectImmediate(int effectId) {
  auto it = m_allEffectDict.find(effectId);
  if (it == m_allEffectDict.end()) return;
  PlayingEffectInfo& info = it->second;
  info.IsPause = false;
  if (eng::AudioSource* source = info.Source.Get()) {
    source->Stop();
    source->SetClip(nullptr);
  }
  // A pool entry stays under its id until a new effect takes the source. An extra one goes at
  // once, and is erased last because `info` refers into the table.
  if (info.IsInPool) return;
  DestroySource(info);
  m_allEffectDict.erase(it);
}

void YxSound2D::StopAllEffectImmediate() {
  for (auto& [id, info] : m_allEffectDict) {
    info.IsPause = false;
    if (eng::AudioSource* source = info.Source.Get()) {
      source->Stop();
      source->SetClip(nullptr);
    }
  }
  // The predicate also destroys the source of each entry it gives up, so no extra source is left
  // behind without an entry.
  std::erase_if(m_allEffectDict, [this](const auto& entry) {
    if (entry.second.IsInPool) return false;
    DestroySource(entry.second);
    return true;
  });
}

YxSound2D::PlayingEffectInfo* YxSound2D::Entry(int effectId) {
  auto it = m_allEffectDict.find(effectId);
  return it == m_allEffectDict.end() ? nullptr : &it->second;
}

const YxSound2D::PlayingEffectInfo* YxSound2D::QueryEffect(int effectId) const {
  auto it = m_allEffectDict.find(effectId);
  return it == m_allEffectDict.end() ? nullptr : &it->second;
}

void YxSound2D::CheckEffectAudioSource() {
  // Extra sources are added only when two entries exist already, and pool entries are not dropped,
  // so a table of fewer than three holds nothing to destroy.
  if (m_allEffectDict.size() < static_cast<std::size_t>(EFFECT_SOURCE_POOL_SIZE) + 1) return;
  const float now = Now();
  std::vector<int> done;
  for (const auto& [id, info] : m_allEffectDict) {
    if (info.IsInPool) continue;
    if (!info.Source) {
      done.push_back(id);  // destroyed from outside: nothing left to clean
    } else if (Reusable(info, now)) {
      DestroySource(info);
      done.push_back(id);
    }
  }
  // Erasing inside the loop would invalidate the iterator it stands on, so the ids are collected
  // first.
  for (int id : done) m_allEffectDict.erase(id);
}
