// The script language against Lua 5.4: the same programs run by the `ruv` executable and by
// `lua5.4` (or `luac5.4 -p` for compiling), alternately, round after round. Each side's
// time is its CPU time (user + system) minus that of its own empty program; each ratio is
// the median of the per-round ratios. Programs that print their results print the same
// lines on both sides, which is checked first. Memory is the peak resident size minus the
// empty program's, per object made. Growth measures run the script side alone at N and 10N.
//
// Usage: lua_compare <path of ruv> [rounds [filter]]   (7 rounds by default; with a filter,
// only the works whose description holds that text)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ProcessKit.h"

namespace {

using ruvprocess::CaptureOutput;
using ruvprocess::GameFolder;
using ruvprocess::Median;
using ruvprocess::Root;
using ruvprocess::RunChild;
using ruvprocess::Usage;
using ruvprocess::WriteFile;

// Writes the source to a `.lua` file under Root() and gives back its path, which goes into the Lua
// side's argument list. A name reused by two calls overwrites the file, so each case passes its
// own name. The file is written when the Side is built, before any run.
std::string LuaFile(const std::string& name, const std::string& source) {
  std::string path = Root() + "/" + name + ".lua";
  WriteFile(path, source);
  return path;
}

// --- The programs ---

const char* const kNamedLoop =
    "new int, sum\n"
    "new int, i\n"
    "new int, n\n"
    "mov n, 10000000\n"
    "mov i, 1\n"
    "loop:\n"
    "add sum, i\n"
    "pop sum\n"
    "add i, 1\n"
    "pop i\n"
    "cmp i, n\n"
    "jle loop\n";
// Globals, to match the script's named ints. The `repeat ... until not (i <= n)` form runs the
// body first and goes on while i <= n, as the script's cmp/jle does. So both add 1 through
// 10,000,000, giving 50,000,005,000,000.
const char* const kNamedLoopLua =
    "sum = 0; i = 1; n = 10000000\n"
    "repeat sum = sum + i; i = i + 1 until not (i <= n)\n";

// The same sum as the named loop, but on method locals $1..$3 inside a method that `cthis run`
// calls once. Each `add` is followed by a `pop` into its target, the pattern every program here
// uses to store a result.
const char* const kLocalsLoop =
    "method run\n"
    "localint $1\n"
    "localint $2\n"
    "localint $3\n"
    "mov $1, 0\n"
    "mov $2, 1\n"
    "mov $3, 10000000\n"
    "loop:\n"
    "add $1, $2\n"
    "pop $1\n"
    "add $2, 1\n"
    "pop $2\n"
    "cmp $2, $3\n"
    "jle loop\n"
    "end method\n"
    "cthis run\n";
// Lua locals, so this case and the one before compare the cost of names against locals on both
// sides with the same arithmetic.
const char* const kLocalsLoopLua =
    "local sum, i, n = 0, 1, 10000000\n"
    "repeat sum = sum + i; i = i + 1 until not (i <= n)\n";

// One million calls through an object name. Each call pushes the counter, and `bump` pops it into
// its own local and adds it to the object's `n`. The case runs this 3 times per round, since one
// run is short.
const char* const kCallLoop =
    "class counter\n"
    "method init\n"
    "new int, n\n"
    "end method\n"
    "method bump\n"  // five instructions
    "localint $1\n"
    "pop $1\n"
    "add n, $1\n"
    "pop n\n"
    "ret\n"
    "end method\n"
    "end class\n"
    "new counter, obj\n"
    "method run\n"
    "localint $1\n"
    "mov $1, 1\n"
    "loop:\n"
    "push $1\n"
    "call obj, bump\n"
    "add $1, 1\n"
    "pop $1\n"
    "cmp $1, 1000000\n"
    "jle loop\n"
    "end method\n"
    "cthis run\n";
// A table with a field `n` and a method taking `v`. It makes the same 1,000,000 calls (1 through
// 1,000,000 inclusive, as the script's jle does), each reading and writing `self.n`.
const char* const kCallLoopLua =
    "local obj = {n = 0}\n"
    "function obj:bump(v) self.n = self.n + v end\n"
    "local i = 1\n"
    "repeat obj:bump(i); i = i + 1 until not (i <= 1000000)\n";

const int kObjects = 100000;
// Builds the names "v0" to "v99999" by adding the counter to the text "v", pops each into $b, and
// makes an int under that indirect name. The loop stops at 100000 by `jl`, so it makes exactly
// kObjects ints.
const char* const kObjectsScript =
    "method make\n"
    "localint $1\n"
    "mov $1, 0\n"
    "loop:\n"
    "add \"v\", $1\n"
    "pop $b\n"
    "new int, [$b]\n"
    "add $1, 1\n"
    "pop $1\n"
    "cmp $1, 100000\n"
    "jl loop\n"
    "end method\n"
    "cthis make\n";
// The Lua equivalent: one table holding 100,000 string keys, each set to 0, so each new int is
// compared with one table entry.
const char* const kObjectsLua =
    "local t = {}\n"
    "for i = 0, 99999 do t[\"v\" .. i] = 0 end\n";

// The work games do. Each pair prints the same lines, checked before measuring.

// 1,000 objects of a script class, each stepped 3,000 times through a call by an indirect
// name; the method reads and writes the object's own ints. The class, then the ways a game
// might name and step its objects, each beside the same in Lua.
const char* const kWalkerClass = R"(class walker
method init
new int, x
new int, y
new int, vx
new int, vy
new int, hits
mov vx, 3
mov vy, 5
end method
method step
add x, vx
pop x
cmp x, 1000
jl xlow
sub 0, vx
pop vx
add hits, 1
pop hits
xlow:
cmp x, 0
ja xok
sub 0, vx
pop vx
xok:
add y, vy
pop y
cmp y, 700
jl ylow
sub 0, vy
pop vy
add hits, 1
pop hits
ylow:
cmp y, 0
ja yok
sub 0, vy
pop vy
yok:
end method
method total
add hits, x
pop $a
add $a, y
end method
end class
)";
// A metatable class with the same five fields and step. Each `if not (cond)` body runs exactly
// when the script's jump over it is not taken (jl, ja). For example, x grows by 3 from 0, reaches
// 1002 on the 334th step, turns vx to -3 and counts one hit.
const char* const kWalkerLua = R"(local Walker = {}
Walker.__index = Walker
function Walker.new() return setmetatable({x = 0, y = 0, vx = 3, vy = 5, hits = 0}, Walker) end
function Walker:step()
  self.x = self.x + self.vx
  if not (self.x < 1000) then
    self.vx = 0 - self.vx
    self.hits = self.hits + 1
  end
  if not (self.x > 0) then self.vx = 0 - self.vx end
  self.y = self.y + self.vy
  if not (self.y < 700) then
    self.vy = 0 - self.vy
    self.hits = self.hits + 1
  end
  if not (self.y > 0) then self.vy = 0 - self.vy end
end
function Walker:total() return self.hits + self.x + self.y end
)";

// The sum of every object's total, by names built as "o" and the number; printed.
const char* const kTallyByBuiltNames = R"(
method tally
localint $1
mov $1, 0
tallyloop:
add "o", $1
pop name
call [name], total
pop $b
add sum, $b
pop sum
add $1, 1
pop $1
cmp $1, 1000
jl tallyloop
end method

cthis tally
call sum, print
)";
// The shared tail of several Lua programs. It is concatenated after code that declares the local
// `objects`, so it must come last in the same chunk. The written line has the form the check in
// main compares against the script's `call sum, print` output.
const char* const kTallyLua = R"(local sum = 0
for i = 0, 999 do sum = sum + objects["o" .. i]:total() end
io.write("\nint sum: ", sum, "\n")
)";

// Names built into a string variable from a local counter.
const std::string kStepObjects = std::string(kWalkerClass) + R"(
new string, name
new int, sum

method make
localint $1
mov $1, 0
makeloop:
add "o", $1
pop name
new walker, [name]
add $1, 1
pop $1
cmp $1, 1000
jl makeloop
end method

method run
localint $1
localint $2
mov $1, 0
roundloop:
mov $2, 0
objloop:
add "o", $2
pop name
call [name], step
add $2, 1
pop $2
cmp $2, 1000
jl objloop
add $1, 1
pop $1
cmp $1, 3000
jl roundloop
end method

cthis make
cthis run
)" + kTallyByBuiltNames;
// Each step looks its object up by a name built anew ("o" .. i), matching the script's `add "o",
// $2` and `call [name], step`. String building is then part of both sides' work.
const std::string kStepObjectsLua = std::string(kWalkerLua) + R"(local objects = {}
for i = 0, 999 do objects["o" .. i] = Walker.new() end
for r = 1, 3000 do
  for i = 0, 999 do objects["o" .. i]:step() end
end
)" + kTallyLua;

// The names kept in a vector of strings, fetched by position at every step.
const std::string kStepByVector = std::string(kWalkerClass) + R"(
new vector, names
new string, name
new int, sum

method make
localint $1
push "string"
call names, type
mov $1, 0
makeloop:
add "o", $1
pop name
new walker, [name]
push name
call names, add
add $1, 1
pop $1
cmp $1, 1000
jl makeloop
end method

method run
localint $1
localint $2
mov $1, 0
roundloop:
mov $2, 0
objloop:
push $2
call names, get
pop name
call [name], step
add $2, 1
pop $2
cmp $2, 1000
jl objloop
add $1, 1
pop $1
cmp $1, 3000
jl roundloop
end method

cthis make
cthis run
)" + kTallyByBuiltNames;
// Lua lists start at 1, so position i of the script's vector is `names[i + 1]`. The names are
// built once here and fetched by position each step, as the script does with `call names, get`.
const std::string kStepByVectorLua = std::string(kWalkerLua) + R"(local objects, names = {}, {}
for i = 0, 999 do
  local name = "o" .. i
  objects[name] = Walker.new()
  names[#names + 1] = name
end
for r = 1, 3000 do
  for i = 0, 999 do objects[names[i + 1]]:step() end
end
)" + kTallyLua;

// Everything in the global code, counted by named ints.
const std::string kStepInGlobalCode = std::string(kWalkerClass) + R"(
new int, i
new int, round
new string, name
new int, sum
mov i, 0
makeloop:
add "o", i
pop name
new walker, [name]
add i, 1
pop i
cmp i, 1000
jl makeloop
mov round, 0
roundloop:
mov i, 0
objloop:
add "o", i
pop name
call [name], step
add i, 1
pop i
cmp i, 1000
jl objloop
add round, 1
pop round
cmp round, 3000
jl roundloop
mov i, 0
tallyloop:
add "o", i
pop name
call [name], total
pop $b
add sum, $b
pop sum
add i, 1
pop i
cmp i, 1000
jl tallyloop
call sum, print
)";
// Lua has no separate global code to stand for, so this case reuses the method-based program. The
// difference lies only on the script side.
const std::string kStepInGlobalCodeLua = kStepObjectsLua;

// A step that takes the time step as an argument and gives back how often it bounced.
const char* const kStepWithValues = R"(class walker
method init
new int, x
new int, y
new int, vx
new int, vy
mov vx, 3
mov vy, 5
end method
method step
localint $1
localint $2
pop $1
mul vx, $1
pop $2
add x, $2
pop x
mul vy, $1
pop $2
add y, $2
pop y
mov $2, 0
cmp x, 1000
jl xlow
sub 0, vx
pop vx
add $2, 1
pop $2
xlow:
cmp x, 0
ja xok
sub 0, vx
pop vx
xok:
cmp y, 700
jl ylow
sub 0, vy
pop vy
add $2, 1
pop $2
ylow:
cmp y, 0
ja yok
sub 0, vy
pop vy
yok:
push $2
end method
method total
add x, y
end method
end class

new string, name
new int, sum
new int, bounces
new int, speed
mov speed, 2

method make
localint $1
mov $1, 0
makeloop:
add "o", $1
pop name
new walker, [name]
add $1, 1
pop $1
cmp $1, 1000
jl makeloop
end method

method run
localint $1
localint $2
localint $3
mov $1, 0
roundloop:
mov $2, 0
objloop:
add "o", $2
pop name
push speed
call [name], step
pop $3
add bounces, $3
pop bounces
add $2, 1
pop $2
cmp $2, 1000
jl objloop
add $1, 1
pop $1
cmp $1, 3000
jl roundloop
end method

cthis make
cthis run
call bounces, print
)";
// Step takes the time step `dt` (2 here) and returns how many walls it hit. The returned counts
// add up into `bounces`, which is written in the form the script's `call bounces, print` output is
// checked against. With dt = 2 and vx = 3, x moves by 6 per step.
const std::string kStepWithValuesLua = std::string(R"(local Walker = {}
Walker.__index = Walker
function Walker.new() return setmetatable({x = 0, y = 0, vx = 3, vy = 5}, Walker) end
function Walker:step(dt)
  self.x = self.x + self.vx * dt
  self.y = self.y + self.vy * dt
  local bounced = 0
  if not (self.x < 1000) then
    self.vx = 0 - self.vx
    bounced = bounced + 1
  end
  if not (self.x > 0) then self.vx = 0 - self.vx end
  if not (self.y < 700) then
    self.vy = 0 - self.vy
    bounced = bounced + 1
  end
  if not (self.y > 0) then self.vy = 0 - self.vy end
  return bounced
end
function Walker:total() return self.x + self.y end
local objects = {}
for i = 0, 999 do objects["o" .. i] = Walker.new() end
local bounces, speed = 0, 2
for r = 1, 3000 do
  for i = 0, 999 do bounces = bounces + objects["o" .. i]:step(speed) end
end
io.write("\nint bounces: ", bounces, "\n")
)");

// Objects of ten ints, most of them read and written at every step.
const std::string kStepTenInts = R"(class walker
method init
new int, x
new int, y
new int, vx
new int, vy
new int, hits
new int, age
new int, energy
new int, dist
new int, minx
new int, maxx
mov vx, 3
mov vy, 5
mov energy, 100
mov minx, 1000
end method
method step
add age, 1
pop age
add x, vx
pop x
add dist, vx
pop dist
cmp x, 1000
jl xlow
sub 0, vx
pop vx
add hits, 1
pop hits
xlow:
cmp x, 0
ja xok
sub 0, vx
pop vx
xok:
add y, vy
pop y
cmp y, 700
jl ylow
sub 0, vy
pop vy
add hits, 1
pop hits
ylow:
cmp y, 0
ja yok
sub 0, vy
pop vy
yok:
sub energy, 1
pop energy
cmp energy, 0
ja energyok
mov energy, 100
energyok:
cmp x, minx
jae minok
mov minx, x
minok:
cmp x, maxx
jle maxok
mov maxx, x
maxok:
end method
method total
add hits, x
pop $a
add $a, y
pop $a
add $a, age
pop $a
add $a, energy
pop $a
add $a, dist
pop $a
add $a, minx
pop $a
add $a, maxx
end method
end class

new string, name
new int, sum

method make
localint $1
mov $1, 0
makeloop:
add "o", $1
pop name
new walker, [name]
add $1, 1
pop $1
cmp $1, 1000
jl makeloop
end method

method run
localint $1
localint $2
mov $1, 0
roundloop:
mov $2, 0
objloop:
add "o", $2
pop name
call [name], step
add $2, 1
pop $2
cmp $2, 1000
jl objloop
add $1, 1
pop $1
cmp $1, 3000
jl roundloop
end method

cthis make
cthis run
)" + std::string(kTallyByBuiltNames);
// Ten fields per object, with the same initial values as the script's init (energy 100, minx
// 1000). Seven of the ten fields are written in a step, and min/max only when x passes them.
const std::string kStepTenIntsLua = std::string(R"(local Walker = {}
Walker.__index = Walker
function Walker.new()
  return setmetatable({x = 0, y = 0, vx = 3, vy = 5, hits = 0, age = 0, energy = 100, dist = 0,
                       minx = 1000, maxx = 0}, Walker)
end
function Walker:step()
  self.age = self.age + 1
  self.x = self.x + self.vx
  self.dist = self.dist + self.vx
  if not (self.x < 1000) then
    self.vx = 0 - self.vx
    self.hits = self.hits + 1
  end
  if not (self.x > 0) then self.vx = 0 - self.vx end
  self.y = self.y + self.vy
  if not (self.y < 700) then
    self.vy = 0 - self.vy
    self.hits = self.hits + 1
  end
  if not (self.y > 0) then self.vy = 0 - self.vy end
  self.energy = self.energy - 1
  if not (self.energy > 0) then self.energy = 100 end
  if not (self.x >= self.minx) then self.minx = self.x end
  if not (self.x <= self.maxx) then self.maxx = self.x end
end
function Walker:total()
  return self.hits + self.x + self.y + self.age + self.energy + self.dist + self.minx + self.maxx
end
local objects = {}
for i = 0, 999 do objects["o" .. i] = Walker.new() end
for r = 1, 3000 do
  for i = 0, 999 do objects["o" .. i]:step() end
end
)") + kTallyLua;

// Each object keeps the name of the next one, which its step gives back into a "def".
const std::string kStepByNextNames = R"(class walker
method init
new int, x
new int, y
new int, vx
new int, vy
new int, hits
new string, next
mov vx, 3
mov vy, 5
end method
method setnext
pop next
end method
method step
add x, vx
pop x
cmp x, 1000
jl xlow
sub 0, vx
pop vx
add hits, 1
pop hits
xlow:
cmp x, 0
ja xok
sub 0, vx
pop vx
xok:
add y, vy
pop y
cmp y, 700
jl ylow
sub 0, vy
pop vy
add hits, 1
pop hits
ylow:
cmp y, 0
ja yok
sub 0, vy
pop vy
yok:
push next
end method
method total
add hits, x
pop $a
add $a, y
end method
end class

new string, name
new def, current
new int, sum

method make
localint $1
localint $2
mov $1, 0
makeloop:
add "o", $1
pop name
new walker, [name]
add $1, 1
pop $2
cmp $2, 1000
jl nextok
mov $2, 0
nextok:
add "o", $2
call [name], setnext
add $1, 1
pop $1
cmp $1, 1000
jl makeloop
end method

method run
localint $1
localint $2
mov $1, 0
roundloop:
mov current, "o0"
mov $2, 0
objloop:
call [current], step
pop current
add $2, 1
pop $2
cmp $2, 1000
jl objloop
add $1, 1
pop $1
cmp $1, 3000
jl roundloop
end method

cthis make
cthis run
)" + std::string(kTallyByBuiltNames);
// Each walker's `next` is set to "o" .. ((i + 1) % 1000), so o999 points back to o0, as the
// script's reset of $2 to 0 at 1000 does. Every round starts again at "o0" and follows the chain
// 1,000 times, so each object is stepped once per round.
const std::string kStepByNextNamesLua = std::string(R"(local Walker = {}
Walker.__index = Walker
function Walker.new() return setmetatable({x = 0, y = 0, vx = 3, vy = 5, hits = 0, next = ""}, Walker) end
function Walker:setnext(name) self.next = name end
function Walker:step()
  self.x = self.x + self.vx
  if not (self.x < 1000) then
    self.vx = 0 - self.vx
    self.hits = self.hits + 1
  end
  if not (self.x > 0) then self.vx = 0 - self.vx end
  self.y = self.y + self.vy
  if not (self.y < 700) then
    self.vy = 0 - self.vy
    self.hits = self.hits + 1
  end
  if not (self.y > 0) then self.vy = 0 - self.vy end
  return self.next
end
function Walker:total() return self.hits + self.x + self.y end
local objects = {}
for i = 0, 999 do
  objects["o" .. i] = Walker.new()
  objects["o" .. i]:setnext("o" .. ((i + 1) % 1000))
end
for r = 1, 3000 do
  local current = "o0"
  for i = 0, 999 do current = objects[current]:step() end
end
)") + kTallyLua;

// A world object makes the walkers (they are its variables) and steps them from its own
// method; the walkers read the bounds the world keeps.
const std::string kStepFromWorld = R"(class walker
method init
new int, x
new int, y
new int, vx
new int, vy
new int, hits
mov vx, 3
mov vy, 5
end method
method step
add x, vx
pop x
cmp x, width
jl xlow
sub 0, vx
pop vx
add hits, 1
pop hits
xlow:
cmp x, 0
ja xok
sub 0, vx
pop vx
xok:
add y, vy
pop y
cmp y, height
jl ylow
sub 0, vy
pop vy
add hits, 1
pop hits
ylow:
cmp y, 0
ja yok
sub 0, vy
pop vy
yok:
end method
method total
add hits, x
pop $a
add $a, y
end method
end class

class world
method init
localint $1
new int, width
new int, height
new string, name
new int, sum
mov width, 1000
mov height, 700
mov $1, 0
makeloop:
add "o", $1
pop name
new walker, [name]
add $1, 1
pop $1
cmp $1, 1000
jl makeloop
end method
method tick
localint $1
mov $1, 0
tickloop:
add "o", $1
pop name
call [name], step
add $1, 1
pop $1
cmp $1, 1000
jl tickloop
end method
method tally
localint $1
mov $1, 0
tallyloop:
add "o", $1
pop name
call [name], total
pop $b
add sum, $b
pop sum
add $1, 1
pop $1
cmp $1, 1000
jl tallyloop
call sum, print
end method
end class

new world, earth

method run
localint $1
mov $1, 0
roundloop:
call earth, tick
add $1, 1
pop $1
cmp $1, 3000
jl roundloop
end method

cthis run
call earth, tally
)";
// The walkers reach the bounds through a reference to the world stored in each one. The world
// keeps its objects in its own table, mirroring a script world whose variables are the walkers.
const std::string kStepFromWorldLua = R"(local Walker = {}
Walker.__index = Walker
function Walker.new(world)
  return setmetatable({x = 0, y = 0, vx = 3, vy = 5, hits = 0, world = world}, Walker)
end
function Walker:step()
  local world = self.world
  self.x = self.x + self.vx
  if not (self.x < world.width) then
    self.vx = 0 - self.vx
    self.hits = self.hits + 1
  end
  if not (self.x > 0) then self.vx = 0 - self.vx end
  self.y = self.y + self.vy
  if not (self.y < world.height) then
    self.vy = 0 - self.vy
    self.hits = self.hits + 1
  end
  if not (self.y > 0) then self.vy = 0 - self.vy end
end
function Walker:total() return self.hits + self.x + self.y end
local World = {}
World.__index = World
function World.new()
  local world = setmetatable({width = 1000, height = 700, objects = {}}, World)
  for i = 0, 999 do world.objects["o" .. i] = Walker.new(world) end
  return world
end
function World:tick()
  for i = 0, 999 do self.objects["o" .. i]:step() end
end
function World:tally()
  local sum = 0
  for i = 0, 999 do sum = sum + self.objects["o" .. i]:total() end
  io.write("\nint sum: ", sum, "\n")
end
local earth = World.new()
for r = 1, 3000 do earth:tick() end
earth:tally()
)";

// A vector of 20,000 ints (filled, sorted, summed, searched 100 times) and a table of 20,000
// rows of three cells (filled, read 20,000 times, searched by row 100 times).
const char* const kListsAndTables = R"(new vector, v
new db, t
new int, sum
new int, found
new int, reads
new string, cell

method vectors
localint $1
localint $2
mov $1, 0
mov $2, 7
fillloop:
push $2
call v, add
mul $2, 7919
pop $2
div $2, 100003
mov $2, $d
add $1, 1
pop $1
cmp $1, 20000
jl fillloop
push 1
call v, sort
mov $1, 0
sumloop:
push $1
call v, get
pop $2
add sum, $2
pop sum
add $1, 1
pop $1
cmp $1, 20000
jl sumloop
mov $1, 0
findloop:
mul $1, 997
pop $2
push $2
call v, find
pop $2
add found, $2
pop found
add $1, 1
pop $1
cmp $1, 100
jl findloop
end method

method table
localint $1
localint $2
localstring $3
mov $1, 0
rowloop:
push -1
add "row", $1
call t, add
push $1
push "name"
call t, add
push $1
push $1
call t, add
add $1, 1
pop $1
cmp $1, 20000
jl rowloop
mov $1, 0
readloop:
mul $1, 13
pop $2
div $2, 20000
push $d
push 2
call t, get
pop $3
call $3, length
pop $2
add reads, $2
pop reads
add $1, 1
pop $1
cmp $1, 20000
jl readloop
mov $1, 0
searchloop:
mul $1, 199
pop $2
add "row", $2
call t, findbyrow
pop $2
add found, $2
pop found
add $1, 1
pop $1
cmp $1, 100
jl searchloop
end method

cthis vectors
cthis table
call sum, print
call found, print
call reads, print
)";
// Fills with x = (x * 7919) % 100003 from 7, then sorts and sums. Each of the 100 searches is
// linear and adds the 0-based position found, or -1 when the value is absent, so the script's
// `find` results must add up the same way. The table rows hold three cells, and reads add up the
// lengths of `tostring(i)`.
const char* const kListsAndTablesLua = R"(local v = {}
local x = 7
for i = 0, 19999 do
  v[#v + 1] = x
  x = (x * 7919) % 100003
end
table.sort(v)
local sum = 0
for i = 0, 19999 do sum = sum + v[i + 1] end
local found = 0
for i = 0, 99 do
  local want = i * 997
  local at = -1
  for j = 1, #v do if v[j] == want then at = j - 1; break end end
  found = found + at
end
local t = {}
for i = 0, 19999 do
  local row = {"row" .. i}
  t[#t + 1] = row
  row[#row + 1] = "name"
  row[#row + 1] = tostring(i)
end
local reads = 0
for i = 0, 19999 do
  local cell = t[(i * 13) % 20000 + 1][3]
  reads = reads + #cell
end
for i = 0, 99 do
  local want = "row" .. (i * 199)
  local at = -1
  for j = 1, #t do
    local row = t[j]
    if #row > 0 and row[1] == want then at = j - 1; break end
  end
  found = found + at
end
io.write("\nint sum: ", sum, "\n")
io.write("\nint found: ", found, "\n")
io.write("\nint reads: ", reads, "\n")
)";

// 3 million rounds of building a text, measuring, searching and comparing it.
const char* const kStrings = R"(new int, hits
new int, total
new string, s
new string, key

method run
localint $1
localint $2
mov $1, 0
mov key, "item-500"
strloop:
add "item-", $1
pop s
add s, "-x"
pop s
call s, length
pop $2
add total, $2
pop total
push "-5"
call s, find
pop $2
cmp $2, 0
jl nofind
add hits, 1
pop hits
nofind:
cmp s, key
jne noteq
add hits, 1000
pop hits
noteq:
add $1, 1
pop $1
cmp $1, 3000000
jl strloop
end method

cthis run
call hits, print
call total, print
)";
// `string.find` is called with its plain flag, so "-5" is matched as text and not as a Lua
// pattern. `total` adds the length of each "item-" .. i .. "-x" string. For example, i = 42 gives
// "item-42-x", 9 characters.
const char* const kStringsLua = R"(local hits, total = 0, 0
local key = "item-500"
for i = 0, 2999999 do
  local s = "item-" .. i
  s = s .. "-x"
  total = total + #s
  local at = string.find(s, "-5", 1, true)
  if at ~= nil then hits = hits + 1 end
  if s == key then hits = hits + 1000 end
end
io.write("\nint hits: ", hits, "\n")
io.write("\nint total: ", total, "\n")
)";

// Appends n ints to a vector.
std::string VectorAppends(int n) {
  // The loop appends 0 through n-1. n is written straight into the `cmp`, so one function gives
  // both sizes of the growth measure.
  return "new vector, v\n"
         "method fill\n"
         "localint $1\n"
         "mov $1, 0\n"
         "fill:\n"
         "push $1\n"
         "call v, add\n"
         "add $1, 1\n"
         "pop $1\n"
         "cmp $1, " + std::to_string(n) + "\n"
         "jl fill\n"
         "end method\n"
         "cthis fill\n";
}

// Makes a table of n rows of three cells.
std::string TableRows(int n) {
  // Three `call t, add` per row, each after two pushes, so a table of n rows of three cells costs
  // 3n calls. n is written into the `cmp` as in VectorAppends.
  return "new db, t\n"
         "method fill\n"
         "localint $1\n"
         "mov $1, 0\n"
         "fill:\n"
         "push -1\n"
         "push \"first\"\n"
         "call t, add\n"
         "push $1\n"
         "push \"second\"\n"
         "call t, add\n"
         "push $1\n"
         "push $1\n"
         "call t, add\n"
         "add $1, 1\n"
         "pop $1\n"
         "cmp $1, " + std::to_string(n) + "\n"
         "jl fill\n"
         "end method\n"
         "cthis fill\n";
}

// About `lines` lines of the shape of a game's source: classes (most inheriting the one
// before with "parent"), modules and games of six methods of 40 to 60 lines, with locals,
// arithmetic, comparisons, jumps to labels, calls, and objects made and deleted.
// Returned with the same in Lua, line for line.
void GameSource(int lines, std::string& script, std::string& lua) {
  // `written` counts lines as they are appended, and the outer loop checks it only between blocks.
  // The source can therefore overshoot `lines` by up to one block.
  int written = 0;
  for (int c = 0; written < lines; c++) {
    std::string name = "k" + std::to_string(c);
    // Blocks cycle through five kinds. Kinds 0, 1 and 2 are classes, 3 is a module and 4 is a
    // game. Kind 1 inherits kind 0, and kind 2 inherits kind 1. Kind 1 first occurs at c = 1, so
    // the parent index c - 1 is never negative.
    int kind = c % 5;
    const char* block = kind == 3 ? "module" : kind == 4 ? "game" : "class";
    script += std::string(block) + " " + name + "\n";
    lua += name + " = {}\n";
    written++;
    // The parent line counts as one line on the script side. The Lua side gets one setmetatable
    // line for it, so both stay line for line.
    if (kind == 1 || kind == 2) {
      script += "parent k" + std::to_string(c - 1) + "\n";
      lua += "setmetatable(" + name + ", {__index = k" + std::to_string(c - 1) + "})\n";
      written++;
    }
    for (int m = 0; m < 6; m++) {
      // Lengths run from 40 to 60. For example, c = 0, m = 0 gives 40, and the inner loop then
      // adds chunks at body 0, 11, 22 and 33 (all below 38): 4 chunks, or 44 lines.
      int length = 40 + (c * 7 + m * 3) % 21;
      script += "method m" + std::to_string(m) + "\n";
      lua += "function " + name + ".m" + std::to_string(m) + "(self)\n";
      written++;
      // Each chunk is 11 lines on either side. `body` steps by 11 and stops once it reaches length
      // - 2, leaving room for the method's first and last lines.
      for (int i = 0, body = 0; body < length - 2; i++, body += 11) {
        std::string n = std::to_string(i);
        std::string label = "l" + std::to_string(c) + "_" + std::to_string(m) + "_" + n;
        // The label carries the class, method and chunk numbers, so no two labels in the source
        // share a name. The `; start` comment matches the Lua `-- start`, so both compilers also
        // skip a comment.
        script += "localint $1\n"
                  "mov $1, 5 ; start\n"
                  "add $1, " + n + "\n"
                  "pop $1\n"
                  "cmp $1, " + std::to_string(i + 10) + "\n"
                  "jl " + label + "\n"
                  "new int, tmp" + n + "\n"
                  "push \"text " + n + "\"\n"
                  "call obj, update\n"
                  "delete tmp" + n + "\n" +
                  label + ":\n";
        // The `if` body stands for the script's jump over the object made, the call and the
        // delete. `self.n = v` gives the chunk its eleventh line.
        lua += "  local v = 5 -- start\n"
               "  v = v + " + n + "\n"
               "  local w = v\n"
               "  if v < " + std::to_string(i + 10) + " then\n"
               "    local tmp" + n + " = 0\n"
               "    self:update(\"text " + n + "\")\n"
               "    tmp" + n + " = nil\n"
               "  end\n"
               "  w = w + 1\n"
               "  v = w\n"
               "  self.n = v\n";
        // Counts the 11 lines just added to each side.
        written += 11;
      }
      script += "end method\n";
      lua += "end\n";
      written++;
    }
    script += std::string("end ") + block + "\n";
    lua += "\n";
    written++;
  }
}

// A source of about `lines` lines: classes of 20 methods with locals, arithmetic, a
// comparison, a jump over a text and a call by an indirect name.
std::string CompileSource(int lines) {
  // Each class is one line, plus 11 lines per method, plus one end line. A full class is 222
  // lines.
  std::string source;
  int written = 0;
  for (int c = 0; written < lines; c++) {
    std::string cls = "c" + std::to_string(c);
    source += "class " + cls + "\n";
    written++;
    // The method loop also stops once `written` reaches `lines`, so the last class is cut short.
    // For 20,000, 90 full classes make 19,980 lines. Class 90 then gets two methods, ending at
    // 20,004 lines.
    for (int m = 0; m < 20 && written < lines; m++) {
      std::string label = "l" + std::to_string(c) + "_" + std::to_string(m);
      // Eleven lines per method: a local, arithmetic, a comparison, a jump over an escaped quoted
      // text, and a call through the indirect name `[$c]`.
      source += "method m" + std::to_string(m) + "\n"
                "localint $1\n"
                "mov $1, 5 ; start value\n"
                "add $1, 2\n"
                "pop $1\n"
                "cmp $1, 10\n"
                "jl " + label + "\n"
                "push \"a text with \\\"quotes\\\"\"\n" +
                label + ":\n"
                "call [$c], print\n"
                "end method\n";
      written += 11;
    }
    source += "end class\n";
    written++;
  }
  return source;
}

// The same in Lua, line for line.
std::string CompileSourceLua(int lines) {
  // Counts lines the same way as CompileSource. Each function is 11 lines, counting its blank
  // line, and each class opens with one line and ends with a blank one, so both sources stop at
  // the same count.
  std::string source;
  int written = 0;
  for (int c = 0; written < lines; c++) {
    std::string cls = "c" + std::to_string(c);
    source += cls + " = {}\n";
    written++;
    for (int m = 0; m < 20 && written < lines; m++) {
      source += "function " + cls + ".m" + std::to_string(m) + "(self)\n"
                "  local v = 5 -- start value\n"
                "  v = v + 2\n"
                "  local w = v\n"
                "  if v < 10 then\n"
                "    print(\"a text with \\\"quotes\\\"\")\n"
                "  end\n"
                "  self[\"x\"]:print()\n"
                "  return v\n"
                "end\n"
                "\n";
      written += 11;
    }
    source += "\n";
    written++;
  }
  return source;
}

// `classes` classes, each inheriting the one before and declaring ten methods.
std::string ParentChain(int classes) {
  // Class c names c - 1 as its parent, so the chain is `classes` deep. Method names carry the
  // class number, so no method of a class shares a name with one it inherits.
  std::string source;
  for (int c = 0; c < classes; c++) {
    source += "class c" + std::to_string(c) + "\n";
    if (c > 0) source += "parent c" + std::to_string(c - 1) + "\n";
    for (int m = 0; m < 10; m++)
      source += "method m" + std::to_string(c) + "_" + std::to_string(m) + "\nret\nend method\n";
    source += "end class\n";
  }
  return source;
}

// The command lines and working folders for one side of a comparison. On the script side, run and
// empty are the same executable, and only the folder (holding the game source) differs. On the Lua
// side, both run in Root() and the file path is in the arguments.
struct Side {
  std::vector<std::string> run;    // the program
  std::vector<std::string> empty;  // its empty program
  std::string folder;
  std::string emptyFolder;
};

// One entry per round in each vector. `ratio` keeps each round's script/Lua ratio, so the printed
// ratio is the median of these and not a ratio of medians.
struct Pair {
  std::vector<double> script, lua, ratio;
  std::vector<double> scriptKb, luaKb;
};

// One round of a pair: the two sides in alternating order, each beside its empty program.
// Short programs run `repeat` times (each beside its empty program), summed, so that a
// round's times stand clear of the noise of starting a process.
void RunRound(const Side& script, const Side& lua, int round, int repeat, Pair& into) {
  // Sums `repeat` differences of CPU seconds between a run and its empty program, each pair run
  // back to back. For memory it keeps the largest peak-size difference, not a sum.
  auto measure = [repeat](const Side& side, double& seconds, double& kb) {
    seconds = 0;
    kb = 0;
    for (int i = 0; i < repeat; i++) {
      Usage empty = RunChild(side.empty, side.emptyFolder);
      Usage full = RunChild(side.run, side.folder);
      seconds += full.seconds - empty.seconds;
      kb = std::max(kb, static_cast<double>(full.maxKb - empty.maxKb));
    }
  };
  double s = 0, l = 0, sKb = 0, lKb = 0;
  // Even rounds measure the script first and odd rounds Lua first. Any drift in the machine
  // through a round then falls on both sides alike over the rounds.
  if (round % 2 == 0) {
    measure(script, s, sKb);
    measure(lua, l, lKb);
  } else {
    measure(lua, l, lKb);
    measure(script, s, sKb);
  }
  into.script.push_back(s);
  into.lua.push_back(l);
  // A Lua time of zero or less gives a ratio of 0 rather than a division by zero or a negative
  // ratio.
  into.ratio.push_back(l > 0 ? s / l : 0);
  into.scriptKb.push_back(sKb);
  into.luaKb.push_back(lKb);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <path of ruv> [rounds]\n", argv[0]);
    return 2;
  }
  // Resolves the given path to an absolute one. The children run from other folders, where a
  // relative path could name another file or nothing.
  char resolved[4096];
  if (realpath(argv[1], resolved) == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  std::string ruv = resolved;
  // At least 1 round. A text that atoi reads as 0 or less also gives 1.
  int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  std::string filter = argc > 3 ? argv[3] : "";
  // With no filter the text is empty, and strstr finds an empty text in any string, so every work
  // is chosen.
  auto chosen = [&filter](const char* work) { return std::strstr(work, filter.c_str()) != nullptr; };

  // Built once and shared by every case: each side's time has its empty program's subtracted.
  std::string emptyGame = GameFolder("empty", "");
  std::string emptyLua = LuaFile("empty", "");
  auto scriptSide = [&](const std::string& name, const std::string& source) {
    // Script sides get their source from the folder made by GameFolder, so the command line is
    // only the path of ruv.
    return Side{{ruv}, {ruv}, GameFolder(name, source), emptyGame};
  };
  auto luaSide = [&](const std::string& name, const std::string& source) {
    return Side{{"lua5.4", LuaFile(name, source)}, {"lua5.4", emptyLua}, Root(), Root()};
  };
  auto luacSide = [&](const std::string& name, const std::string& source) {
    // `-p` makes luac parse and compile without writing output, so only compiling is timed against
    // the script's start.
    return Side{{"luac5.4", "-p", LuaFile(name, source)}, {"luac5.4", "-p", emptyLua}, Root(), Root()};
  };

  // The 200,000-line game source is generated once. Both texts are filled together so they stay
  // line for line.
  std::string gameScript, gameLua;
  GameSource(200000, gameScript, gameLua);

  // One comparison: its label (also what the filter matches), the two sides, and how it is
  // measured and printed. `goal` is only printed, and nothing here tests the ratio against it.
  struct Case {
    const char* work;
    Side script, lua;
    double goal;      // highest ratio wanted
    bool memory;      // compares bytes per object instead of time
    int repeat;       // runs of each side per round
    bool sameOutput;  // both print the same lines (checked before measuring)
  };
  // Compile cases use luac sides and repeat runs 10 or 3 times, because single runs are short. The
  // memory case has goal 0 and prints its own goal text.
  std::vector<Case> cases = {
      {"named-int loop, 10M rounds (Lua globals)", scriptSide("named", kNamedLoop),
       luaSide("named", kNamedLoopLua), 1.0, false, 1, false},
      {"locals loop, 10M rounds (Lua locals)", scriptSide("locals", kLocalsLoop),
       luaSide("locals", kLocalsLoopLua), 1.0, false, 1, false},
      {"1M push + call obj, bump (Lua obj:bump(i))", scriptSide("call", kCallLoop),
       luaSide("call", kCallLoopLua), 1.5, false, 3, false},
      {"1,000 objects stepped 3,000 times", scriptSide("step", kStepObjects),
       luaSide("step", kStepObjectsLua), 1.2, false, 1, true},
      {"objects: names from a vector", scriptSide("stepvector", kStepByVector),
       luaSide("stepvector", kStepByVectorLua), 1.2, false, 1, true},
      {"objects: global code, named ints", scriptSide("stepglobal", kStepInGlobalCode),
       luaSide("stepglobal", kStepInGlobalCodeLua), 1.2, false, 1, true},
      {"objects: step takes and gives values", scriptSide("stepvalues", kStepWithValues),
       luaSide("stepvalues", kStepWithValuesLua), 1.2, false, 1, true},
      {"objects: ten ints each", scriptSide("stepten", kStepTenInts),
       luaSide("stepten", kStepTenIntsLua), 1.2, false, 1, true},
      {"objects: next name kept in each, a def", scriptSide("stepnext", kStepByNextNames),
       luaSide("stepnext", kStepByNextNamesLua), 1.2, false, 1, true},
      {"objects: stepped by a world object", scriptSide("stepworld", kStepFromWorld),
       luaSide("stepworld", kStepFromWorldLua), 1.2, false, 1, true},
      {"vector and table of 20,000", scriptSide("lists", kListsAndTables),
       luaSide("lists", kListsAndTablesLua), 1.5, false, 1, true},
      {"strings, 3M rounds", scriptSide("strings", kStrings), luaSide("strings", kStringsLua), 1.0,
       false, 1, true},
      {"compile 20,000 lines (luac5.4 -p)", scriptSide("compile", CompileSource(20000)),
       luacSide("compile", CompileSourceLua(20000)), 0.5, false, 10, false},
      {"compile 200,000 game lines (luac5.4 -p)", scriptSide("gamecompile", gameScript),
       luacSide("gamecompile", gameLua), 0.5, false, 3, false},
      {"100,000 new int (Lua table entries)", scriptSide("objects", kObjectsScript),
       luaSide("objects", kObjectsLua), 0, true, 1, false},
  };

  // What the empty program prints (a missing font) comes before a program's own lines.
  std::string emptyOutput = CaptureOutput({ruv}, emptyGame);
  // The output check runs only for chosen cases that print results. Any mismatch ends the program
  // before anything is measured.
  for (Case& c : cases) {
    if (!c.sameOutput || !chosen(c.work)) continue;
    std::string scriptOut = CaptureOutput(c.script.run, c.script.folder);
    std::string luaOut = CaptureOutput(c.lua.run, c.lua.folder);
    // The empty program's output is removed only when the script output starts with it. Otherwise
    // the output is compared whole.
    if (scriptOut.compare(0, emptyOutput.size(), emptyOutput) == 0) scriptOut.erase(0, emptyOutput.size());
    // An empty Lua output also fails, so two programs that both print nothing cannot pass as
    // equal.
    if (scriptOut != luaOut || luaOut.empty()) {
      std::fprintf(stderr, "%s: the outputs differ\n--- script:\n%s--- Lua:\n%s", c.work, scriptOut.c_str(),
                   luaOut.c_str());
      return 2;
    }
  }

  std::printf("script (ruv) against Lua 5.4: %d rounds, medians, each side minus its empty program\n",
              rounds);
  std::printf("%-46s %12s %12s %8s %8s\n", "work", "script", "Lua", "ratio", "goal");
  for (Case& c : cases) {
    if (!chosen(c.work)) continue;
    // A fresh Pair per case, filled by `rounds` calls of RunRound, each adding one value to each
    // vector.
    Pair pair;
    for (int round = 0; round < rounds; round++) RunRound(c.script, c.lua, round, c.repeat, pair);
    if (c.memory) {
      // Peak KB times 1024, over kObjects. For example, a median of 14,000 KB gives 14,000 × 1024
      // / 100,000 ≈ 143 B per object.
      double scriptBytes = Median(pair.scriptKb) * 1024 / kObjects;
      double luaBytes = Median(pair.luaKb) * 1024 / kObjects;
      std::printf("%-46s %10.0f B %10.0f B %8.2f %8s\n", c.work, scriptBytes, luaBytes,
                  luaBytes > 0 ? scriptBytes / luaBytes : 0.0, "<=150 B");
    } else {
      // Each round's time is summed over `repeat` runs, so the median is divided by `repeat` to
      // print milliseconds per run. The ratio needs no such division because both sides ran the
      // same number of times.
      std::printf("%-46s %9.2f ms %9.2f ms %8.2f %8.2f\n", c.work, Median(pair.script) * 1000 / c.repeat,
                  Median(pair.lua) * 1000 / c.repeat, Median(pair.ratio), c.goal);
    }
    // Flushed after each case, so each line shows as soon as its case is done, even when stdout is
    // a pipe.
    std::fflush(stdout);
  }

  // Growth: work grows with its amount, not faster. Compiling: the time per line (per class)
  // of the large source over that of the small one, 1.0 being linear. Vectors and tables: the
  // time of tenfold work over that of the work, 10 being linear.
  struct Growth {
    // One growth measure: the same kind of work at two sizes. The sizes in units (lines, classes,
    // appends, rows) turn whole-time ratios into per-unit ones.
    const char* work;
    std::string small, large;
    double smallUnits, largeUnits;
    // The small program is short, so it runs 10 times per round and the mean is used. The large
    // one runs once.
    int smallRepeat;  // runs of the small program per round (summed)
    // With perUnit, the ratio is multiplied by small/large units. For example, 20 ms for 20,000
    // lines and 1,000 ms for 1,000,000 give 50 × 0.02 = 1.0, which is linear.
    bool perUnit;     // the ratio is per unit (1 is linear), else of the whole times
    const char* goal;
  } growths[] = {
      {"compile 1M lines against 20,000, per line", CompileSource(20000), CompileSource(1000000),
       20000, 1000000, 10, true, "~1"},
      {"\"parent\" chain of 2,000 classes against 200, per class", ParentChain(200),
       ParentChain(2000), 200, 2000, 10, true, "~1"},
      {"vector: 100,000 appends against 10,000", VectorAppends(10000), VectorAppends(100000), 10000,
       100000, 10, false, "<=12"},
      {"db: 100,000 rows against 10,000", TableRows(10000), TableRows(100000), 10000, 100000, 10, false,
       "<=12"},
  };
  std::printf("%-46s %12s %12s %8s %8s\n", "growth", "small", "large", "ratio", "goal");
  for (Growth& g : growths) {
    if (!chosen(g.work)) continue;
    // Both programs go through scriptSide, so only the script side is measured. The two folder
    // names are reused for every growth.
    Side small = scriptSide("growth-small", g.small);
    Side large = scriptSide("growth-large", g.large);
    std::vector<double> smallTimes, largeTimes, ratios;
    for (int round = 0; round < rounds; round++) {
      double s = 0;
      for (int i = 0; i < g.smallRepeat; i++)
        s += RunChild(small.run, small.folder).seconds - RunChild(small.empty, small.emptyFolder).seconds;
      s /= g.smallRepeat;
      // The large run gets one empty run of its own, measured just before it.
      Usage empty = RunChild(small.empty, small.emptyFolder);
      double l = RunChild(large.run, large.folder).seconds - empty.seconds;
      smallTimes.push_back(s);
      largeTimes.push_back(l);
      // Without perUnit, the factor is 1 and the ratio stays the whole-time ratio. Tenfold work
      // then gives about 10 when linear, against the goal of at most 12.
      double perUnit = g.perUnit ? g.smallUnits / g.largeUnits : 1.0;
      // A small time of zero or less gives 0, so the ratio never divides by zero.
      ratios.push_back(s > 0 ? l / s * perUnit : 0);
    }
    std::printf("%-46s %9.2f ms %9.2f ms %8.2f %8s\n", g.work, Median(smallTimes) * 1000,
                Median(largeTimes) * 1000, Median(ratios), g.goal);
    std::fflush(stdout);
  }
  // Reached after every chosen growth is printed. Only failed setup or differing outputs return 2
  // earlier.
  return 0;
}
