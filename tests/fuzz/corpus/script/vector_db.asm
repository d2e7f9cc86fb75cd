; vectors and tables, saved and read back in every form
new vector, v
new db, t
new int, n
new string, s
push "int"
call v, type
push 3
call v, add
push 1
call v, add
push 2
call v, addbegin
push 1
call v, sort
push "v.txt"
call v, save
push "v.txt"
call v, load
push 0
call v, get
pop n
call v, size
pop n
push ";"
call t, setseparator
push 2
push 3
call t, setsize
push 0
push 1
push "cell"
call t, set
push 0
push 1
call t, get
pop s
push "t.db"
call t, save
push "t.db"
call t, load
push "t.txt"
call t, savescript
push "t.txt"
call t, loadscript
push "t.txt"
call t, loadbeh
call t, getrowsno
pop n
push 0
push "v"
call t, copyvec
call t, print
call v, print
