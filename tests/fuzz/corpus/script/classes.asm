; classes, parents, modules, locals and calls
class base
method hello
localint $1
mov $1, 5
push $1
ret
end class
class child
parent base
method twice
cthis hello
cthis hello
add $a, 1
ret
end class
module tools
method init
new child, c
call c, twice
pop $a
pop $b
ret
end module
method count
localint $1
localstring $2
localreal $3
localdef $4
mov $1, 0
again:
add $1, 1
pop $1
cmp $1, 50
jl again
push $1
ret
cthis count
pop $c
new int, n
mov n, $c
call n, print
delete n
new int, n
clparent base, hello
