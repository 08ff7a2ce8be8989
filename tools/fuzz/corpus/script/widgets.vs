press 1/Canvas/Save
slider 0/slider 0.5
toggle 0/t on
type 0/field "hello\tworld"
scroll 0/list 0 -120
