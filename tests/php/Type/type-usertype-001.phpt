--TEST--
Type: userType factory, fields, withName and withKeyspace
--FILE--
<?php
use Qor\Type;

$address = Type::userType('street', Type::text(), 'zip', Type::int(), '1', Type::set(Type::text()));
echo get_class($address), ' ', $address, "\n";
var_dump($address->name(), $address->keyspace());
$types = $address->types();
// Field order is kept; a numeric field name is an integer key, as PHP arrays have it.
var_dump(array_keys($types), $types['zip'] === Type::int(), isset($types['1']));

$named = $address->withName('address');
$qualified = $named->withKeyspace('ks');
$keyspaceOnly = $address->withKeyspace('other');
foreach ([$address, $named, $qualified, $keyspaceOnly, $qualified->withName('place')] as $type) {
    printf("%-45s name=%-8s keyspace=%-6s fields=%s\n", $type, var_export($type->name(), true),
        var_export($type->keyspace(), true), implode(',', array_keys($type->types())));
}
// Copies share the field Types, and compare equal to the original: names take no part.
var_dump($qualified->types()['street'] === Type::text(), $qualified == $address, $qualified !== $address);
echo Type::collection(Type::userType('a', Type::int())), ' ', Type::collection($qualified), "\n";
var_dump(Type::userType('a', Type::int()));
?>
--EXPECTF--
Qor\Type\UserType userType<street:text, zip:int, 1:set<text>>
NULL
NULL
array(3) {
  [0]=>
  string(6) "street"
  [1]=>
  string(3) "zip"
  [2]=>
  int(1)
}
bool(true)
bool(true)
userType<street:text, zip:int, 1:set<text>>   name=NULL     keyspace=NULL   fields=street,zip,1
address                                       name='address' keyspace=NULL   fields=street,zip,1
ks.address                                    name='address' keyspace='ks'   fields=street,zip,1
userType<street:text, zip:int, 1:set<text>>   name=NULL     keyspace='other' fields=street,zip,1
ks.place                                      name='place'  keyspace='ks'   fields=street,zip,1
bool(true)
bool(true)
bool(true)
list<userType<a:int>> list<ks.address>
object(Qor\Type\UserType)#%d (1) {
  ["types"]=>
  array(1) {
    ["a"]=>
    object(Qor\Type\Scalar)#%d (1) {
      ["name"]=>
      string(3) "int"
    }
  }
}
