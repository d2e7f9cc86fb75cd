// SceneProgram: a program (engine/GameAPI.h) that also makes the scene's own objects: texts,
// menus, image groups, timers and animation sets. Each factory makes the object, gives it this
// program as its user data, registers it in the scene list and stores it through the pointer
// given; the release helpers unregister, delete and null the pointer (a null pointer is
// ignored). The program chooser and the walk-path editor are such programs; a program that
// makes only the engine's own objects derives from GameAPI directly.
#pragma once

#include "engine/GameAPI.h"

class Animacja;
class xqMenu;
class xqObrazContainer;
class xqTekst;
class xqTimery;

class SceneProgram : public GameAPI {
public:
  void NewTimer(xqTimery*& timer, int delay, int cycles);
  void NewText(xqTekst*& text, const char* initialText);
  void NewText(xqTekst*& text, const char* initialText, int x, int y, int w, int h, int r, int g, int b, int a);
  void NewMenu(xqMenu*& menu, const char* descriptionPath);
  void NewContainer(xqObrazContainer*& group);

  // Animation sets: arrays of animations whose element 0 keeps the count (Animacja::GetNofClones);
  // element i has clone index i and is named base + i, where the base is the name of element 0
  // without its last character. A set made from "path/hero.zrv" starts with "hero_0". The sets
  // are pointer arrays (foundation/PointerArray.h): adding clones one by one stays linear.
  void NewAnimSet(Animacja**& set, const char* path);
  // NewAnimSet, then AddAnimClones with n - 1.
  void NewAnimSet(Animacja**& set, const char* path, int n);
  // A one-element set holding a copy of the source's element 0 (named as it).
  void CopyAnimSet(Animacja**& set, Animacja** source);
  // NewAnimSet with z for element 0, then one clone per action (per frame of action 0); element
  // i below that number shows frame 0 of action i (frame i of action 0) with z 0.
  void NewAnimSetByActions(Animacja**& set, const char* path, int z);
  void NewAnimSetByFrames(Animacja**& set, const char* path, int z);
  // n copies of element 0 added at the end (nothing for n <= 0 or no set).
  void AddAnimClones(Animacja**& set, int n);
  // Every element unregistered and deleted, the array freed, null.
  static void FreeAnimSet(Animacja**& set);
  // Only element 0 stays.
  static void TrimAnimSet(Animacja**& set);
  // Element i (1 <= i < count) removed; the later ones move down and are renamed.
  static void RemoveAnimClone(Animacja**& set, int index);
  // The element among indexes 1 to count - 1.
  static void RemoveAnimClone(Animacja**& set, Animacja* element);

  static void FreeTimer(xqTimery*& timer);
};
