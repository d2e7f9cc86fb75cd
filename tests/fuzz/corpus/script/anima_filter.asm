; an animation from a description written by the script, a filter over a picture
new string, d
new anima, a
new img, p
new filter, f
new int, n
mov d, "<delay> 1 <files> 1 <<x>> p.bmp <action> walk <f> 0 one 2 3 <f> 0 two -1 -1 <snd> walk 1 step"
push 16
push 16
push 10
push 20
push 30
push 255
call p, create
push "p.bmp"
call p, save
push "a.zrv"
call d, save
push "a.zrv"
call a, load
push 0
call a, play
call a, nofactions
pop n
push 0
call a, nofframes
pop n
push 10
push 20
call a, setpos
push "walk"
call a, actionnr
pop n
push "p"
call f, link
push 45
push 1.5
call f, rotatezoom
push 128
call f, setopacity
call engine, redraw
call a, stop
push "b.zrv"
call a, subload
