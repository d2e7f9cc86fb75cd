; =============================================================================
; demo.asm: the demo game of ruv, written as a walk through the script language.
;
; How a game folder starts: ruv reads the file scripts/game, whose one line names
; this source (scripts/demo.asm). Every path in a script is relative to the game
; folder (the working directory), with '/' between folders.
;
; The language in one screen:
;   - One instruction per line: a name, then up to two operands split by ','.
;       push 10
;       call ball, setpos
;     A ';' starts a comment (put a blank before it after an instruction name).
;     Every line must end with a line end, the last one included.
;   - Operands: 12 (int), 1.5 (real), "text" (string; \n is a line end),
;     name (a variable or object), $1 $2 ... (locals of the running method),
;     $a ... $j (the registers ax ... jx), [name] (the object whose name is the
;     text held by the variable name).
;   - Arguments travel on one stack: push them in order, then "call object,
;     method". A method pops its last argument first and pushes its results;
;     pop them with "pop" (into a variable, a local or a register) or "popax".
;   - "new type, name" makes an object: int, real, string, def (any value),
;     img, button, timer, snd and more. It belongs to the active object, the
;     object whose method runs (the game in the game's own methods, a button in
;     the method bound to its "onclick"), and dies with it.
;   - "cmp a, b" compares; "je", "jne", "jl", "jle", "ja", "jae", "jmp" jump to
;     a label ("name:" on a line of its own). All labels share ONE table for the
;     whole source, so every label name must be unique: prefix it with the name
;     of its method, as below.
;   - "class", "module" and "game" blocks hold methods ("method name" ...
;     "end method"); "end game" closes the block. A game is a scene with its own
;     frame loop; "play" of the built-in object "gameapi" switches games: the
;     old game and everything it made are deleted, the new one starts with its
;     method "init".
;   - The engine calls methods of the running game by name on events: "init",
;     "exit", "mousemove", "mouselclick", "mouselrel", "mouserclick", "keydown",
;     "keyup", ... A method of that name outside every block (a global method)
;     answers for every game that has none of its own.
;   - Objects call methods on their events ("onclick" of a button, "ontick" and
;     "onfinish" of a timer, "onfinish" of a sound) once a method is bound to
;     them with "addmethod": push "onclick", push "mymethod", call button,
;     addmethod. The bound method runs with that object as the active object,
;     and still finds the game's variables by name.
;   - Built-in objects: "gameapi" (games, music), "engine" (screen, files,
;     timing), "mouse" and "keyboard" (input).
;
; What this demo shows: two games, "title" and "room"; pictures loaded from PNG
; files and pictures made by the script; a button with normal, over and pressed
; pictures; a text on a background and one in a font of its own; a picture
; drawn tilted through a filter; a menu with submenus read from a file and
; items added from a list; a timer moving a ball; sounds; an animated character
; walking with its events and frame sounds, and walking along the shortest way
; to a clicked point; the drawn mouse cursor. Escape quits (so does closing the
; window); Enter or Space on the title starts the room, and so does the menu's
; "Go to the room".
;
; The pictures, sounds, the character's animation and the room's walk graph are
; made by scripts/make_media.py (python3).
; =============================================================================


; -----------------------------------------------------------------------------
; The global scope. Lines outside every block and method are the "init" of the
; global module: they run once at start, after the "init" of every module. The
; objects made here belong to the global module and live as long as the script
; program, across games: the sounds and a few settings live here.
; -----------------------------------------------------------------------------

; The self-running tour: when a file named "autoplay" exists in the game
; folder, the title moves on to the room by itself after a moment and the room
; ends the demo by itself (the tests use it). "fileexist" pushes 1 or 0; "pop"
; stores it in the variable.
new int, autoplay
push "autoplay"
call engine, fileexist
pop autoplay

; Two sound effects, short WAV files. "load" only reads the file; "play" plays
; it once on a free mixer channel.
new snd, click
push "scripts/sounds/click.wav"
call click, load
new snd, bounce
push "scripts/sounds/bounce.wav"
call bounce, load
push 60
call bounce, setvol               ; volume in percent
; The footstep of the room's walking character. Its animation plays the
; sound by name ("step") on two frames of every walk: see the room's "init".
new snd, step
push "scripts/sounds/step.wav"
call step, load
push 40
call step, setvol

; A text variable for the log lines each game prints ("print" writes
; "string msg: <text>" to standard output: handy for debugging).
new string, msg

; Choose the first game. Nothing runs before this global "init" has ended; then
; the game named by the last "play" starts.
push "title"
call gameapi, play


; -----------------------------------------------------------------------------
; Global methods: every game that has no method of the same name uses these.
; -----------------------------------------------------------------------------

; "keydown" is called by the engine for every key press in every game. The
; keyboard object tells which key it was: "iskey" pushes 1 when the current key
; event is a press of the key named. "cmp0" pops a value and compares it with 0.
method keydown
    push "escape"
    call keyboard, iskey
    cmp0
    je keydown_not_escape
    call gameapi, exit             ; ends the running game and the demo
    ret
keydown_not_escape:
    ; Enter or Space: "popax" and "pop $b" keep the two answers in the
    ; registers ax and bx; "or" pushes ax OR bx.
    push "enter"
    call keyboard, iskey
    popax
    push "space"
    call keyboard, iskey
    pop $b
    or $a, $b
    cmp0
    je keydown_done
    cthis onenter                  ; the running game's "onenter", if it has one
keydown_done:
    ret
end method

; The timers of both games call this method on every tick ("ontick"). It moves
; the image "ball" by (dx, dy) and turns it back at the edges of the box
; (minx, miny)-(maxx, maxy), with a knock at the left and right edges. Those
; names are variables of the running game, made in its "init": the method finds
; them by name from any object.
method moveball
    push dx
    push dy
    call ball, move
    ; Horizontal edges. "getpx" pushes the ball's x; "popax" pops it into ax.
    call ball, getpx
    popax
    cmp $a, minx
    jl moveball_left
    cmp $a, maxx
    ja moveball_right
    jmp moveball_vertical
moveball_left:
    call dx, abs                   ; dx := |dx|: move right again
    pop dx
    call bounce, play
    jmp moveball_vertical
moveball_right:
    call dx, abs                   ; dx := -|dx|: move left again
    pop dx
    sub 0, dx                      ; "sub" pushes 0 - dx
    pop dx
    call bounce, play
moveball_vertical:
    call ball, getpy
    popax
    cmp $a, miny
    jl moveball_top
    cmp $a, maxy
    ja moveball_bottom
    ret
moveball_top:
    call dy, abs
    pop dy
    ret
moveball_bottom:
    call dy, abs
    pop dy
    sub 0, dy
    pop dy
    ret
end method

; Makes the ball and its timer for the running game: called with "cthis" from
; each game's "init" ("cthis" calls a method on the active object, the game).
; The objects made here belong to the game, since the game is the active
; object: they are deleted with it.
method makeball
    new img, ball
    push "scripts/pics/ball.png"
    call ball, load                ; a PNG with a transparent corner
    push 5
    call ball, setz                ; above the background (z 0)
    push minx
    push miny
    call ball, setpos
    new int, dx
    mov dx, 4
    new int, dy
    mov dy, 3
    ; A timer firing every 30 milliseconds, a million times: each period calls
    ; "ontick". ("settick" is the number of periods; the last one calls
    ; "onfinish" instead.)
    new timer, mover
    push 30
    call mover, setdelay
    push 1000000
    call mover, settick
    push "ontick"
    push "moveball"
    call mover, addmethod
    call mover, play
    ret
end method


; -----------------------------------------------------------------------------
; The title game: a picture, a bar and a panel made by the script, a button
; with three pictures and a bouncing ball.
; -----------------------------------------------------------------------------
game title

method init
    mov msg, "title"
    call msg, print

    ; The background: a picture loaded from a PNG file. Images are drawn in
    ; ascending z; equal z in the order they were made.
    new img, sky
    push "scripts/pics/title.png"
    call sky, load
    push 0
    call sky, setz

    ; A picture made by the script: "create" takes width, height and the
    ; colour red, green, blue, alpha (0 to 255 each).
    new img, bar
    push 520
    push 6
    push 250
    push 210
    push 60
    push 255
    call bar, create
    push 140
    push 250
    call bar, setpos
    push 1
    call bar, setz

    ; A half-transparent dark panel behind the button, also made here.
    new img, panel
    push 240
    push 100
    push 0
    push 0
    push 0
    push 110
    call panel, create
    push 280
    push 400
    call panel, setpos
    push 2
    call panel, setz

    ; The button's three pictures: normal, pointer over it, pressed. They are
    ; ordinary images; the button shows one of them at a time.
    new img, startnormal
    push "scripts/pics/start_normal.png"
    call startnormal, load
    new img, startover
    push "scripts/pics/start_over.png"
    call startover, load
    new img, startpressed
    push "scripts/pics/start_pressed.png"
    call startpressed, load
    ; Each method call is a full statement, so placing three images takes
    ; three calls. The z must be set before the button takes the pictures.
    push 300
    push 420
    call startnormal, setpos
    push 300
    push 420
    call startover, setpos
    push 300
    push 420
    call startpressed, setpos
    push 3
    call startnormal, setz
    push 3
    call startover, setz
    push 3
    call startpressed, setz

    ; The button itself: "set" takes the names of the three images.
    new button, start
    push "startnormal"
    push "startover"
    push "startpressed"
    call start, set
    ; While the pointer is over the button the drawn cursor becomes a hand.
    ; The hand image itself stays hidden: the cursor takes a copy of it.
    new img, hand
    push "scripts/pics/hand.png"
    call hand, load
    push -4
    push 0
    call hand, setlodxy            ; the finger tip, not the corner, points
    call hand, hide
    push "hand"
    call start, setmouse
    ; A left press on the button calls its "onclick" (the pressed picture is
    ; up by then), the release over it "onrel". Bind a method to each: the
    ; press clicks, the release starts the room.
    push "onclick"
    push "pressstart"
    call start, addmethod
    push "onrel"
    push "gotoroom"
    call start, addmethod

    ; A text: "set" gives it its words, drawn in the default font of
    ; configs/ruv_config. "setbkg" lays it on a background of its own (x, y,
    ; width, height, then red, green, blue, alpha); the words are centred on it.
    new text, hint
    push "Click START, or open the menu at the bottom left"
    call hint, set
    push 200
    push 512
    push 400
    push 28
    push 0
    push 0
    push 0
    push 150
    call hint, setbkg
    push 4
    call hint, setz

    ; A menu: "load" builds it from a description, scripts/menu.db (the size
    ; and colour of its items, where it stands, its tree of items). Only the
    ; top level shows at first; the game's "mouselclick" below opens and
    ; answers it.
    new menu, options
    push "scripts/menu.db"
    call options, load
    push 6
    call options, setz
    ; An item list gives an item its submenu at run time: the words of
    ; scripts/volumes.vec (a count, the side the submenu opens on, the
    ; direction its items follow, one label per item) become the items "1",
    ; "2" and "3" of the item "volume".
    push "volume"
    push "scripts/volumes.vec"
    call options, addback

    ; The ball bounces between the subtitle and the button. These variables
    ; belong to the game; "makeball" (a global method) reads them.
    new int, minx
    mov minx, 20
    new int, maxx
    mov maxx, 748
    new int, miny
    mov miny, 270
    new int, maxy
    mov maxy, 360
    cthis makeball

    ; The self-running tour: a timer of one period calls "onfinish" once.
    cmp autoplay, 0
    je title_init_done
    new timer, tour
    push 1500
    call tour, setdelay
    push "onfinish"
    push "gotoroom"
    call tour, addmethod
    call tour, play
title_init_done:
    ret
end method

; A left press that no button took. "isin" asks the menu whether the point
; hits one of its shown items (the last two arguments: only visible items,
; only opaque pixels); that item is then "getcheckedname" (its name) and
; "getcheckedtxt" (its label). "show" with a name opens the submenus on the
; way to that item; "hide" with 0 closes every submenu.
method mouselclick
    localint $1
    localint $2
    localstring $3
    call mouse, getpos
    pop $2                         ; y
    pop $1                         ; x
    push $1
    push $2
    push 1
    push 1
    call options, isin
    cmp0
    jne mouselclick_item
    push 0
    call options, hide             ; a press beside the menu closes it
    ret
mouselclick_item:
    call options, getcheckedname
    pop $3
    cmp $3, "room"
    jne mouselclick_notroom
    cthis pressstart
    cthis gotoroom
    ret
mouselclick_notroom:
    cmp $3, "quit"
    jne mouselclick_notquit
    call gameapi, exit
    ret
mouselclick_notquit:
    ; The items of the list: "1" Loud, "2" Quiet, "3" Silent.
    cmp $3, "1"
    jne mouselclick_not1
    push 100
    jmp mouselclick_volume
mouselclick_not1:
    cmp $3, "2"
    jne mouselclick_not2
    push 30
    jmp mouselclick_volume
mouselclick_not2:
    cmp $3, "3"
    jne mouselclick_submenu
    push 0
mouselclick_volume:
    call gameapi, setsndvol        ; the volume pushed above, in percent
    call options, getcheckedtxt    ; the label, pushed ...
    call hint, set                 ; ... and popped as the hint's new words
    call click, play
    push 0
    call options, hide
    ret
mouselclick_submenu:
    ; "main" or "volume": open its submenu.
    push $3
    call options, show
    ret
end method

; Bound to the button's "onclick".
method pressstart
    call click, play               ; the sound is global: it plays on in the room
    ret
end method

; Bound to the button's "onrel" and to the tour's "onfinish".
method gotoroom
    push "room"
    call gameapi, play             ; this game ends after this frame
    ret
end method

; Called with "cthis" by the global "keydown" when Enter or Space is pressed.
method onenter
    cthis pressstart
    cthis gotoroom
    ret
end method

end game


; -----------------------------------------------------------------------------
; The room game: click the floor to plant a flag, and the character walks
; there; BACK returns to the title.
; -----------------------------------------------------------------------------
game room

method init
    mov msg, "room"
    call msg, print

    new img, walls
    push "scripts/pics/room.png"
    call walls, load

    ; A crate made by the script, with a cross drawn pixel by pixel. Locals
    ; ($1, $2, ...) belong to the running method; declare them first.
    new img, crate
    push 48
    push 48
    push 150
    push 100
    push 50
    push 255
    call crate, create
    push 600
    push 352
    call crate, setpos
    push 4
    call crate, setz
    localint $1                    ; $1 counts 0 ... 47
    mov $1, 0
room_init_cross:
    ; "putrgb" takes a point on the screen (the crate stands at 600, 352).
    add $1, 600                    ; pushes $1 + 600: the x of the point
    add $1, 352                    ; pushes $1 + 352: its y
    push 90
    push 55
    push 25
    call crate, putrgb             ; the diagonal from top-left
    sub 647, $1                    ; pushes 647 - $1: the other diagonal
    add $1, 352
    push 90
    push 55
    push 25
    call crate, putrgb
    add $1, 1
    pop $1
    cmp $1, 48
    jl room_init_cross

    ; The flag that marks the last click on the floor. Its hot spot is the
    ; foot of its pole (3, 39): "setlodxy" stores the offset of the picture
    ; from the position, "setpos" then puts the foot on the point given.
    new img, flag
    push "scripts/pics/flag.png"
    call flag, load
    push -3
    push -39
    call flag, setlodxy
    push 6
    call flag, setz
    call flag, hide

    ; The BACK button, its pictures made the same way as the title's.
    new img, backnormal
    push "scripts/pics/back_normal.png"
    call backnormal, load
    new img, backover
    push "scripts/pics/back_over.png"
    call backover, load
    new img, backpressed
    push "scripts/pics/back_pressed.png"
    call backpressed, load
    push 10
    call backnormal, setz
    push 10
    call backover, setz
    push 10
    call backpressed, setz
    new button, back
    push "backnormal"
    push "backover"
    push "backpressed"
    call back, set
    ; "setpos" of a button moves its three pictures at once.
    push 640
    push 540
    call back, setpos
    push "onclick"
    push "backclicked"
    call back, addmethod

    ; The ball bounces in front of the wall.
    new int, minx
    mov minx, 10
    new int, maxx
    mov maxx, 758
    new int, miny
    mov miny, 60
    new int, maxy
    mov maxy, 330
    cthis makeball

    ; A chest on the floor: the character walks around it.
    new img, chest
    push "scripts/pics/chest.png"
    call chest, load
    push 130
    push 450
    call chest, setpos
    push 4
    call chest, setz

    ; A character walking to and fro across the floor: an animation (type
    ; "anima"). "load" reads an animation description (scripts/anims/hero.zrv,
    ; a text file made by make_media.py): its frame delay (3: a new frame
    ; every third frame of the game), its image bank (hero.w16 beside it: the
    ; pictures) and its actions, lists of frames that show those pictures at
    ; an offset. "walkr" and "walkl" loop; "wave" plays once. The position of
    ; the animation is the point between the character's feet.
    new anima, hero
    push "scripts/anims/hero.zrv"
    call hero, load
    push 5
    call hero, setz
    push 260
    push 540
    call hero, setpos
    ; Animations call methods on four events: "onstart" (an action starts),
    ; "onendframe" (a frame's time is up), "onsetframe" (the next frame is
    ; shown) and "onfinish" (an action that does not loop has ended). A frame
    ; may also name a sound object: the description gives frames 1 and 3 of
    ; both walks the global sound "step", which plays when they show.
    push "onsetframe"
    push "herostep"
    call hero, addmethod
    push "onfinish"
    push "herowaved"
    call hero, addmethod
    push "walkr"                   ; an action by name (or by number: push 0)
    call hero, play

    ; Walking to a point: a "path" holds a walk graph, points of the floor
    ; joined to their neighbours, and walks an animation along the shortest
    ; way between two of them. "build" reads the graph here from a walk-graph
    ; file (scripts/floor.ptf, made by make_media.py: the floor around the
    ; chest); from a picture of the walkable area it would put a point every
    ; grid step (the two steps, x and y) where the picture is not transparent.
    ; Then the speed, in pixels per frame of the animation, and a tag.
    new path, floor
    push "scripts/floor.ptf"
    push 15
    push 15
    push 5.0
    push 0
    call floor, build
    ; The walker must have the actions "go" and "stand" followed by a
    ; direction: "uu" up, "ru" right-up, "rr", "rd", "dd", "ld", "ll", "lu".
    ; Turning takes a frame per eighth of a circle; each new frame of the
    ; animation moves it on.
    push "hero"
    call floor, linkanima
    ; The points lie deeper toward the wall: through a zoom filter the walker
    ; is drawn smaller there. "scalean" sets the zoom where it stands now.
    call floor, linkfilter
    call floor, scalean
    ; A path calls "onvisit" at every point reached and "onfinish" at the end.
    push "onfinish"
    push "heroarrived"
    call floor, addmethod
    ; What the character is doing: 0 walks to and fro, 1 walks to the flag,
    ; 2 waves or stands at the flag.
    new int, heromode

    ; A font of its own: the crate's label is written in an 18-point font
    ; ("load": file, point size; "setfont" names the font) and rendered once
    ; as a picture in a colour ("createtxt": red, green, blue).
    new font, labelfont
    push "configs/fonts/normal.ttf"
    push 18
    call labelfont, load
    new text, cratelabel
    push "labelfont"
    call cratelabel, setfont
    push "crate"
    call cratelabel, set
    push 602
    push 322
    call cratelabel, setpos
    push 110
    push 70
    push 30
    call cratelabel, createtxt
    push 5
    call cratelabel, setz

    ; A filter draws a picture turned and zoomed in its place: a pennant on
    ; the wall, a second copy of the flag's picture, hangs tilted ("link"
    ; names the object the filter draws, "rotatezoom" adds an angle in
    ; degrees and sets the zoom).
    new img, pennant
    push "scripts/pics/flag.png"
    call pennant, load
    push 730
    push 290
    call pennant, setpos
    push 3
    call pennant, setz
    new filter, tilt
    push "pennant"
    call tilt, link
    push 20.0
    push 1.0
    call tilt, rotatezoom

    ; The self-running tour sends the character toward the back of the room
    ; and ends the demo after a moment.
    cmp autoplay, 0
    je room_init_done
    push 520
    push 470
    cthis walkto
    new timer, tour
    push 1500
    call tour, setdelay
    push "onfinish"
    push "leave"
    call tour, addmethod
    call tour, play
room_init_done:
    ret
end method

; A left press that no button took. "getpos" of the mouse pushes x, then y:
; pop y first. Clicks on the wall (y below 400) are ignored.
method mouselclick
    localint $1
    localint $2
    call mouse, getpos
    pop $2                         ; y
    pop $1                         ; x
    cmp $2, 400
    jl mouselclick_done
    push $1
    push $2
    call flag, setpos
    call flag, show
    call click, play
    push $1
    push $2
    cthis walkto                   ; arguments travel on the stack to methods too
mouselclick_done:
    ret
end method

; Sends the character along the path to the point x, y (pushed in that order).
method walkto
    localint $1
    localint $2
    pop $2                         ; y
    pop $1                         ; x
    push 0
    call hero, setsmooth           ; a wave may have turned smooth play on
    cmp heromode, 2
    je walkto_stand
    cmp heromode, 1
    je walkto_go
    ; Walking to and fro: stand first, facing the way it walked.
    push "walkl"
    call hero, isplaying
    cmp0
    je walkto_right
    push "standll"
    call hero, play
    jmp walkto_go
walkto_right:
    push "standrr"
    call hero, play
    jmp walkto_go
walkto_stand:
    call floor, stand              ; the standing action of the last walk
walkto_go:
    mov heromode, 1
    push $1
    push $2
    call floor, goto               ; pushes 0, or -1 when no way leads there
    popax
    ret
end method

; Bound to the path's "onfinish": the character reached the flag and waves.
method heroarrived
    mov heromode, 2
    push "wave"
    call hero, playsmooth
    ret
end method

; Bound to the BACK button's "onclick": one handler does it all.
method backclicked
    call click, play
    push "title"
    call gameapi, play
    ret
end method

method leave
    call gameapi, exit
    ret
end method

; Bound to the hero's "onsetframe": each new frame of a walk moves the hero 4
; pixels its way. "isplaying" with an action's name pushes a non-zero number
; while that action plays. At either end of its path the hero stops to wave:
; "playsmooth" plays an action cross-fading from frame to frame.
method herostep
    push "walkr"
    call hero, isplaying
    cmp0
    jne herostep_right
    push "walkl"
    call hero, isplaying
    cmp0
    je herostep_done
    push -4
    push 0
    call hero, move
    call hero, getposx             ; the position, not the drawn picture
    popax
    cmp $a, 240
    jae herostep_done
    push "wave"
    call hero, playsmooth
    ret
herostep_right:
    push 4
    push 0
    call hero, move
    call hero, getposx
    popax
    cmp $a, 560
    jl herostep_done
    push "wave"
    call hero, playsmooth
herostep_done:
    ret
end method

; Bound to the hero's "onfinish": the wave is over; walk back the other way,
; without cross-fades. At the flag it stands instead; and at the end of a walk
; along the path (the animation is stopped, and finishes, before the path
; calls its own "onfinish") there is nothing to do.
method herowaved
    push 0
    call hero, setsmooth
    cmp heromode, 1
    je herowaved_done
    cmp heromode, 2
    jne herowaved_fro
    call floor, stand
    ret
herowaved_fro:
    call hero, getposx
    popax
    cmp $a, 400
    jl herowaved_right
    push "walkl"
    call hero, play
    ret
herowaved_right:
    push "walkr"
    call hero, play
herowaved_done:
    ret
end method

end game
