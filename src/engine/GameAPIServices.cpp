// Program services of GameAPI used by script games: the standard background and the music.
#include "engine/GameAPI.h"

#include "engine/GraphAPI.h"
#include "engine/MusicPlayer.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"

void GameAPI::StdBkg()
{
  // Only one background exists at a time: a second request replaces the first.
  FreeStdBkg();
  stdBkg = new xqCanvas(0, 0, GraphAPI::ScreenImage.w, GraphAPI::ScreenImage.h);
  stdBkg->SetUserData(this);
  if (SceneManager::Current)
    SceneManager::Current->AddImage(stdBkg);
}

void GameAPI::LoadMusic(const char* path) { MusicPlayer::Current.Load(path, 1); }

void GameAPI::PlayMusic() { MusicPlayer::Current.Play(-1, 0); }

void GameAPI::SetMusicVol(int percent) { MusicPlayer::Current.SetVol(percent); }

void GameAPI::StopMusic() { MusicPlayer::Current.Stop(0); }
