; a font, texts and a menu from a description the script writes
new font, f
new text, t
new menu, m
new string, d
new int, n
push "configs/fonts/normal.ttf"
push 14
call f, load
push "hello world"
call t, set
push "f"
call t, setfont
push 20
push 30
call t, setpos
push 255
push 255
push 0
call t, setbkg
call t, getw
pop n
call t, unlock
mov d, "<m><size> 60 15 </size><menu> 5 5 bottom <a> Open right bottom <b> Sub right bottom </b></a><c> Quit right bottom </c></menu></m>"
push "m.db"
call d, save
push "m.db"
call m, load
call m, show
push "a"
call m, on
push 6
push 6
call m, isin
pop n
call m, getcheckedname
pop d
mov d, "4\nright\nbottom\nx\ny\n"
push "l.vec"
call d, save
push "a"
push "l.vec"
call m, addback
call engine, redraw
