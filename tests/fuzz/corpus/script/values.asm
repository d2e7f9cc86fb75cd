; values, arithmetic, comparisons and the stacks
new int, i
new real, r
new string, s
new def, d
mov i, 7
mov r, 2.5
mov s, "abc"
add i, 3
pop i
mul r, i
pop r
div 7, 2
sub 10, i
pop d
cmp i, 10
jne skip
call i, print
skip:
push "x"
call s, contains
pop i
push 1
call s, setbyte
call s, to_u
call s, length
pop i
push "v.txt"
call s, save
push "v.txt"
push "d"
call s, load
spush 3
spush s
push 4
cmpst
jl lower
lower:
spop d
spop $a
psax
popax
push 1
push 2
cmpjl
cmp0
neg
pop i
call r, sqrt
call i, to_s
pop s
call s, print
and 12, 10
or i, 1
pop i
pop i
