; main.asm: the first script of a new game folder (made by demo/newgame.sh).
; docs/scripting.md in the ruv sources is the reference of the language and of
; every class; demo/scripts/demo.asm shows them in use.
;
; Lines outside every block run once at start. They choose the first game.
push "main"
call gameapi, play

; Escape ends the program in every game that has no "keydown" of its own.
method keydown
    push "escape"
    call keyboard, iskey
    cmp0
    je keydown_done
    call gameapi, exit
keydown_done:
    ret
end method

game main

; "init" runs once when the game starts; what it makes belongs to the game.
method init
    new string, greeting
    mov greeting, "main: hello"
    call greeting, print

    ; A dark blue background of the whole window: width, height, red, green,
    ; blue, alpha.
    new img, sky
    push 800
    push 600
    push 30
    push 40
    push 90
    push 255
    call sky, create

    ; A line of text in the default font of configs/ruv_config.
    new text, hello
    push "Hello! Press Escape to quit."
    call hello, set
    push 300
    push 290
    call hello, setpos
    push 1
    call hello, setz
    ret
end method

; A left click moves the text to the mouse.
method mouselclick
    call mouse, getpos
    call hello, setpos
    ret
end method

end game
