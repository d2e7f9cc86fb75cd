; a game with images, a button, a timer, a sound, music, mouse and keyboard
new int, n
push "g"
call gameapi, play
game g
method init
new img, a
push 64
push 32
push 10
push 20
push 30
push 255
call a, create
push 5
push 6
call a, setpos
push 3
call a, setz
push 1
push 1
push 200
push 100
push 50
call a, putrgb
push 1
push 1
call a, getrgb
pop n
pop n
pop n
push 8
call a, bitmask
push 10
push 10
push 1
push 1
call a, isin
pop n
push "pic.bmp"
call a, save
new img, b
push "pic.bmp"
call b, load
call b, getw
pop n
new button, k
push "a"
push "a"
push "a"
call k, set
push "onclick"
push "clicked"
call k, addmethod
new timer, t
push 1
call t, setdelay
push "ontick"
push "ticked"
call t, addmethod
call t, play
new snd, w
push "missing.wav"
call w, load
call w, play
push "m.dat"
call engine, loadmusic
call engine, getticks
pop n
call mouse, getpos
pop n
pop n
push 27
call keyboard, iskey
pop n
ret
method clicked
call n, print
ret
method ticked
add n, 1
pop n
ret
method mouselclick
push 1
call engine, setdebugstate
ret
method keydown
call keyboard, getkey
pop n
ret
method exit
call n, print
ret
end game
